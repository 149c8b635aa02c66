"""Every journey, by what the user does. Importing this package registers them."""
from . import window_cases  # noqa: F401
