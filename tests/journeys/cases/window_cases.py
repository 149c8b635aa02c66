"""A failure half-way must not change, hide or discard the user's data."""
from journeylib.dialogs import choose_file
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.world import KIND_FILE
from journeylib.failure import JourneyFailure

A_FILES = {1: "あ一", 2: "あ二", 3: "あ三"}


def _failed_open_keeps_pane(j, side, how):
    w = j.world
    a = w.document("a.zvd", files=A_FILES)
    bad = w.damaged_document("bad.zvd")
    p = j.start(*([a] if side == LEFT else []))
    v = MainView(p)
    if side == RIGHT:
        v.press("ﾌｧｲﾙ右")
        choose_file(p, p.window("開く"), a)
    v.wait_present(side, A_FILES)
    v.wait_address(side, a)
    if how == "button":
        v.press("ﾌｧｲﾙ左" if side == LEFT else "ﾌｧｲﾙ右")
    else:
        v.click_row(side, 1)
        v.menu("ﾌｧｲﾙ(F)", "開く(O)", "PCﾃﾞｰﾀﾌｧｲﾙ(P)...")
    choose_file(p, p.window("開く"), bad)
    box = p.wait_alert()
    p.press(box, "OK")
    p.window_gone(box)
    # The pane still shows what it showed, and saving it writes that back.
    v.wait_present(side, A_FILES)
    v.wait_address(side, a)
    v.key("ctrl+s")
    settle(p, v.window)
    p.no_message_box()
    if w.slots(a, KIND_FILE) != A_FILES:
        raise JourneyFailure("a.zvd now holds %r" % w.slots(a, KIND_FILE))


@journey("failed_open_left_keeps_pane")
def failed_open_left_keeps_pane(j):
    _failed_open_keeps_pane(j, LEFT, "button")


@journey("failed_open_right_keeps_pane")
def failed_open_right_keeps_pane(j):
    _failed_open_keeps_pane(j, RIGHT, "button")


@journey("failed_open_from_menu_keeps_pane")
def failed_open_from_menu_keeps_pane(j):
    _failed_open_keeps_pane(j, LEFT, "menu")
