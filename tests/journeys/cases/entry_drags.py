"""Entries dragged with the mouse: from one list onto a line of the other (a copy and paste there,
here onto the printer) and within a list (a move)."""
from journeylib.dialogs import answer_overwrite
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


def _overlapping_moves(p, v, side, held):
    """Rows 1-3 dragged one row on, then the same three entries two rows on past a used slot whose
    overwrite is declined. held() is what the pane's owner holds afterwards (the list, or also the
    printer's memory)."""
    first, second, third, sixth = (held()[n] for n in (1, 2, 3, 6))
    # Onto their own slots: the moved entries leave them, so nothing is overwritten and nothing asked.
    v.select_rows(side, 1, 3)
    _drag_row(p, v, side, 1, side, 2, text(4821, "２"))
    p.answer(text(220, text(4209), "２"), "はい")
    expected = {2: first, 3: second, 4: third, 6: sixth}
    v.wait_present(side, expected)
    p.no_message_box()
    if held() != expected:
        raise JourneyFailure("after the move one row on the %s pane holds %r" % (side, held()))
    # Rows 2-4 onto row 4: only slot 6 holds an entry that is not moved. いいえ keeps it; the entry
    # aimed at it stays in slot 4, so the one aimed at slot 4 stays in slot 2; the middle one moves.
    v.select_rows(side, 2, 4)
    _drag_row(p, v, side, 2, side, 4, text(4821, "４"))
    p.answer(text(220, text(4209), "４"), "はい")
    answer_overwrite(p, 6, text(3306))
    expected = {2: first, 4: third, 5: second, 6: sixth}
    v.wait_present(side, expected)
    p.no_message_box()
    if held() != expected:
        raise JourneyFailure("after the declined move the %s pane holds %r" % (side, held()))


@journey("overlapping_move_within_the_file_list")
def overlapping_move_within_the_file_list(j):
    a = j.world.document("a.zvd", files={1: "あ一", 2: "あ二", 3: "あ三", 6: "あ六"})
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, {1: "あ一", 2: "あ二", 3: "あ三", 6: "あ六"})
    _overlapping_moves(p, v, LEFT, lambda: v.present(LEFT))


@journey("overlapping_move_within_the_printer_list")
def overlapping_move_within_the_printer_list(j):
    w = j.world
    w.printer.fill(files={1: "本体一", 2: "本体二", 3: "本体三", 6: "本体六"})
    p = j.start()
    v = MainView(p)
    v.press("本体")
    v.wait_present(RIGHT, {1: "本体一", 2: "本体二", 3: "本体三", 6: "本体六"})
    _overlapping_moves(p, v, RIGHT, lambda: w.printer.slots(KIND_FILE))
