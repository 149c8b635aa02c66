"""The one way a journey fails: what the user would have seen go wrong."""


class JourneyFailure(AssertionError):
    pass
