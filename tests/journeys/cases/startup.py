"""Starting the program: the splash, a damaged document on the command line, a second start."""
import subprocess
import os

from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, MainView
from journeylib.program import MAIN_TITLE
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import text


def _splash(p):
    return p.app.find(role="filler", name=MAIN_TITLE, max_depth=1, showing=True)


@journey("start_with_splash")
def start_with_splash(j):
    p = j.start(splash=True, wait_main=False)
    splash = wait_for(lambda: _splash(p), "the splash window")
    v = MainView(p)
    # A click on the main window while the splash is shown only ends the splash.
    name_kind = v.window.get("radio button", "名前")
    if splash.gone():
        raise RuntimeError("the splash went by itself before the click")
    p.click(name_kind)
    wait_for(splash.gone, "the splash to go")
    p.click(v.window.get("radio button", "あて名"))
    wait_for(lambda: v.window.get("radio button", "あて名").checked, "the あて名 kind after the splash")
    if name_kind.checked:
        raise JourneyFailure("the click that ended the splash chose the 名前 kind")
    # The splash of a later start goes by itself.
    p.stop()
    p2 = j.start(splash=True, wait_main=False)
    splash = wait_for(lambda: _splash(p2), "the splash window of the second start")
    wait_for(splash.gone, "the splash to go by itself", timeout=6)


@journey("start_with_damaged_document")
def start_with_damaged_document(j):
    bad = j.world.damaged_document("bad.zvd")
    p = j.start(bad, splash=True, wait_main=False)
    p.answer(text(159), "OK")
    v = MainView(p)
    if _splash(p):
        raise JourneyFailure("the splash is shown after the file error")
    v.wait_present(LEFT, {})


@journey("second_start_brings_the_first_back")
def second_start_brings_the_first_back(j):
    a = j.world.document("a.zvd", files={1: "あ一"})
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, {1: "あ一"})
    second = subprocess.run([os.path.join(j.world.bin_dir, "nubo"), "--no-splash"], env=p.environment(),
                            capture_output=True, timeout=60 * p.slowness())
    if second.returncode != 0:
        raise JourneyFailure("the second start ended with %d: %s" % (second.returncode, second.stderr[-2000:]))
    frames = [w for w in p.windows() if w.name == MAIN_TITLE]
    if len(frames) != 1:
        raise JourneyFailure("%d main windows after the second start" % len(frames))
    wait_for(lambda: v.window.has_state("active"), "the first window to come to the front")
    v.wait_present(LEFT, {1: "あ一"})
