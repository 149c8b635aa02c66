"""Entries dragged with the mouse: from one list onto a line of the other (a copy and paste there,
here onto the printer) and within a list (a move)."""
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.runner import journey
from journeylib.world import KIND_FILE, text

A_FILES = {1: "あ一", 2: "あ二", 3: "あ三"}


def _drag_row(p, v, side, slot, to_side, to_slot, status, hold=None):
    """Presses on a selected row, drags it onto a row and lets go there once the status bar says
    status. The way leaves the row sideways towards the target first (starting the drag) and then
    goes straight to it; hold is a key held down from the start of the drag until the drop."""
    start = v.row(side, slot).center()
    target = v.row(to_side, to_slot)
    end = target.center()
    lx, ly, lw, lh = v.list(to_side).extents()
    if not (lx <= end[0] < lx + lw and ly <= end[1] < ly + lh):
        raise JourneyFailure("row %d of the %s list is not in view" % (to_slot, to_side))
    step = 16 if end[0] >= start[0] else -16
    if side == to_side:
        step = 0
    p.keys.button_down(*start)
    first = (start[0] + step, start[1] + (0 if step else (16 if end[1] > start[1] else -16)))
    p.keys.move_held(start, first, steps=4)
    if hold:
        p.keys.key_down(hold)
    try:
        p.keys.move_held(first, end)
        # A last small move over the row, as a hand never stops exactly, then the program's answer.
        p.keys.move_held(end, (end[0] + 3, end[1] + 1), steps=2)
        v.window.get("label", pred=lambda n: n.text() == status)
        p.keys.button_up()
    finally:
        if hold:
            p.keys.key_up(hold)


@journey("entries_dragged_between_and_within_the_lists")
def entries_dragged_between_and_within_the_lists(j):
    w = j.world
    w.printer.fill(files={5: "本体五"})
    a = w.document("a.zvd", files=A_FILES)
    p = j.start(a)
    v = MainView(p)
    v.press("本体")
    v.wait_address(RIGHT, "VX520.zvd")
    v.wait_present(RIGHT, {5: "本体五"})
    # Two rows dragged onto row 10 of the printer pane: the paste question for slot 10, then the
    # printer's memory holds them there.
    v.select_rows(LEFT, 1, 2)
    _drag_row(p, v, LEFT, 1, RIGHT, 10, text(4820, "１０"))
    p.answer(text(218, text(4208), "１０"), "はい")
    expected = {5: "本体五", 10: "あ一", 11: "あ二"}
    v.wait_present(RIGHT, expected)
    if w.printer.slots(KIND_FILE) != expected:
        raise JourneyFailure("the printer holds %r" % w.printer.slots(KIND_FILE))
    v.wait_present(LEFT, A_FILES)
    # A row dragged within the left list moves there.
    v.select_rows(LEFT, 3)
    _drag_row(p, v, LEFT, 3, LEFT, 7, text(4821, "７"))
    p.answer(text(219, text(4209), "７"), "はい")
    v.wait_present(LEFT, {1: "あ一", 2: "あ二", 7: "あ三"})
    # With Ctrl held it is copied instead.
    _drag_row(p, v, LEFT, 7, LEFT, 9, text(4820, "９"), hold="ctrl")
    p.answer(text(217, text(4209), "９"), "はい")
    v.wait_present(LEFT, {1: "あ一", 2: "あ二", 7: "あ三", 9: "あ三"})
    p.no_message_box()
