"""Files dragged from the desktop onto the panes: a stand-in file manager (nubo-drag-source) drags
them through the X server as a file manager does. A document opens in the pane it is dropped on, a
list file is read into it, and a folder is refused while the pointer is still over the pane."""
import os
import subprocess

from journeylib.dialogs import confirm_import
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import text

# Where the stand-in file manager's window stands: clear of the main window's panes.
SOURCE_AT = (1100, 900)


def _wiggle_until_status(p, v, at, status, tries=6):
    """Moves the held pointer a few pixels back and forth around at until the status bar says status."""
    for i in range(tries):
        offset = 4 if i % 2 == 0 else 0
        p.keys.move_held(at, (at[0] + offset, at[1] + offset), steps=2)
        try:
            return v.window.get("label", pred=lambda n: n.text() == status, timeout=5)
        except JourneyFailure:
            if i == tries - 1:
                raise
    return None


def _drag(j, p, v, paths, target, status):
    """Drags paths from the stand-in file manager onto the middle of target, waits there until the
    status bar says status, lets go and returns what the drag source was told ("copy" or "ignore")."""
    source = subprocess.Popen([os.path.join(j.world.bin_dir, "nubo-drag-source"), str(SOURCE_AT[0]),
                               str(SOURCE_AT[1]), *paths],
                              env=p.environment(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        wait_for(lambda: p.keys.window_ids(source.pid), "the drag source's window", timeout=20)
        start = (SOURCE_AT[0] + 60, SOURCE_AT[1] + 30)
        end = wait_for(lambda: target.showing and target.center(), "%r on the screen" % target)
        p.keys.button_down(*start)
        # Below the window first, then straight up into the pane: the way never crosses the other pane,
        # so a drop that lands on a position reported a moment late still lands on this one.
        below = (end[0], start[1])
        p.keys.move_held(start, below)
        p.keys.move_held(below, end)
        # Small moves over the pane, as a hand never stops exactly, until the program answers: on a
        # loaded machine a position can reach the program before the pane is ready for it.
        _wiggle_until_status(p, v, end, status)
        p.keys.button_up()
        out, err = source.communicate(timeout=20 * p.slowness())
    finally:
        if source.poll() is None:
            source.kill()
            source.wait()
    answer = out.decode().strip()
    if source.returncode != 0 or answer not in ("copy", "ignore"):
        raise JourneyFailure("the drag source ended with %s: %r %r" % (source.returncode, answer, err.decode()))
    return answer


def _csv(path, rows):
    with open(path, "wb") as f:
        f.write("".join(",".join(r) + "\r\n" for r in rows).encode("cp932"))
    return path


@journey("files_dropped_on_the_panes")
def files_dropped_on_the_panes(j):
    w = j.world
    w.make_data_folders()
    doc = w.document("dropped.zvd", files={1: "落とした", 2: "ファイル"})
    csv = _csv(os.path.join(w.files, "in.csv"), [
        ["100-0001", "東京都千代田区", "", "ゼンコール", "", "山田 太郎", ""],
        ["530-0001", "大阪府大阪市", "梅田ビル", "", "", "佐藤 花子", ""]])
    p = j.start()
    v = MainView(p)
    v.kind("ファイル")
    # The document opens in the right pane, where it was dropped.
    if _drag(j, p, v, [doc], v.list(RIGHT), text(1032).split("\n")[0]) != "copy":
        raise JourneyFailure("the document's drop was not taken")
    v.wait_address(RIGHT, doc)
    v.wait_present(RIGHT, {1: "落とした", 2: "ファイル"})
    p.no_message_box()
    # The list file is read into the left pane while addresses are shown.
    v.kind("あて名")
    if _drag(j, p, v, [csv], v.list(LEFT), text(32790).split("\n")[0]) != "copy":
        raise JourneyFailure("the list file's drop was not taken")
    confirm_import(p)
    v.wait_present(LEFT, {1: "東京都千代田区", 2: "大阪府大阪市"})
    p.no_message_box()
    # A folder is refused while the pointer is over the pane: nothing is taken and nothing changes.
    if _drag(j, p, v, [w.files], v.list(LEFT), text(4313)) != "ignore":
        raise JourneyFailure("the folder's drop was taken")
    p.no_message_box()
    if v.present(LEFT) != {1: "東京都千代田区", 2: "大阪府大阪市"}:
        raise JourneyFailure("the left pane changed after a refused drop: %r" % v.present(LEFT))
