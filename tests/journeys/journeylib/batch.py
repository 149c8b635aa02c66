"""Watching a printer batch that runs behind its progress window: the program must keep answering."""
import time

from journeylib import tree
from journeylib.failure import JourneyFailure


def timed(what, query):
    """Asks the program something through the accessibility tree; fails when the answer takes more
    than a second (the desktop offers to end a program that stops answering)."""
    start = time.monotonic()
    answer = query()
    took = time.monotonic() - start
    if took > 1.0 * tree.slowness:
        raise JourneyFailure("the program took %.1f s to answer %s during the batch" % (took, what))
    return answer


def watch_progress(p, main, progress, behind=None):
    """Polls the progress window until it closes: every answer of the tree comes within a second and
    the progress bar shows at least three values. Once it has moved, behind (an object of a window
    under the progress window) is clicked, which must do nothing; the caller checks that."""
    bar = progress.get("progress bar")
    seen = []
    clicked = False
    while True:
        try:
            value = timed("the progress bar's value", bar.value)
            timed("the main window's title", lambda: main.name)
        except tree.gi.repository.GLib.Error:
            break  # the progress window closed between two questions
        if timed("whether the progress window is open", progress.gone):
            break
        if not seen or value != seen[-1]:
            seen.append(value)
        if len(seen) == 2 and behind is not None and not clicked:
            p.click(behind, activate=False)
            clicked = True
        time.sleep(tree.POLL)
    if len(seen) < 3:
        raise JourneyFailure("the progress bar showed only %r during the batch" % seen)
