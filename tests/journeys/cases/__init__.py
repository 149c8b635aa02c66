"""Every journey, by what the user does. Importing this package registers them."""
from . import window_cases  # noqa: F401
from . import interaction_faults  # noqa: F401
from . import startup  # noqa: F401
from . import printer  # noqa: F401
from . import files  # noqa: F401
from . import clipboard  # noqa: F401
from . import lists  # noqa: F401
from . import glyphs  # noqa: F401
from . import help_and_printer  # noqa: F401
from . import drops  # noqa: F401
from . import glyph_from_character  # noqa: F401
from . import undo  # noqa: F401
from . import entry_drags  # noqa: F401
from . import import_preview  # noqa: F401
from . import shared_documents  # noqa: F401
from . import several_printers  # noqa: F401
from . import recovery  # noqa: F401
