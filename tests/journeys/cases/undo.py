"""Undo and redo on the panes that show files: keys, menu and toolbar; each pane its own history; the
printer pane without one."""
from journeylib.dialogs import answer_overwrite, choose_file
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import KIND_FILE, text

A_FILES = {1: "あ一", 2: "あ二", 3: "あ三"}


def _new_pane_without_question(p, v):
    """Ctrl+N on the left pane: an unmodified pane is replaced at once, without the save question."""
    before = v.address(LEFT)
    v.key("ctrl+n")
    wait_for(lambda: v.address(LEFT) != before or p.find_alert(), "a new left pane")
    p.no_message_box()
    v.wait_present(LEFT, {})


@journey("delete_undo_redo_leaves_the_pane_unmodified")
def delete_undo_redo_leaves_the_pane_unmodified(j):
    a = j.world.document("a.zvd", files=A_FILES)
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, A_FILES)
    v.select_rows(LEFT, 1, 2)
    v.key("Delete")
    p.answer(text(4205), "はい")
    v.wait_present(LEFT, {3: "あ三"})
    v.key("ctrl+z")
    v.wait_present(LEFT, A_FILES)
    v.key("ctrl+y")
    v.wait_present(LEFT, {3: "あ三"})
    v.key("ctrl+z")
    v.wait_present(LEFT, A_FILES)
    # Back at the state of the file: nothing to save.
    _new_pane_without_question(p, v)


@journey("paste_undo_redo_on_the_other_pane")
def paste_undo_redo_on_the_other_pane(j):
    w = j.world
    a = w.document("a.zvd", files=A_FILES)
    b = w.document("b.zvd", files={5: "びー五"})
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, A_FILES)
    v.press("ﾌｧｲﾙ右")
    choose_file(p, p.window(text(4310)), b)
    v.wait_present(RIGHT, {5: "びー五"})
    v.select_rows(LEFT, 1, 2)
    v.key("ctrl+c")
    v.click_row(RIGHT, 4)
    v.key("ctrl+v")
    p.answer(text(218, text(4208), "４"), "はい")
    # Slot 5 is used: overwritten on the question's はい, and brought back by the undo.
    box = p.window(text(3303))
    p.press(box, text(3304))
    p.window_gone(box)
    v.wait_present(RIGHT, {4: "あ一", 5: "あ二"})
    v.key("ctrl+z")
    v.wait_present(RIGHT, {5: "びー五"})
    v.key("ctrl+y")
    v.wait_present(RIGHT, {4: "あ一", 5: "あ二"})
    # The left pane saw no change: it has nothing to undo.
    v.click_row(LEFT, 1)
    if v.menu_item_enabled("編集(E)", "元に戻す(U)"):
        raise JourneyFailure("元に戻す is enabled on the left pane, which did not change")
    v.wait_present(RIGHT, {4: "あ一", 5: "あ二"})


@journey("move_to_the_printer_undone_from_the_menu")
def move_to_the_printer_undone_from_the_menu(j):
    w = j.world
    w.printer.fill(files={9: "本体九"})
    a = w.document("a.zvd", files=A_FILES)
    p = j.start(a)
    v = MainView(p)
    v.press("本体")
    v.wait_present(RIGHT, {9: "本体九"})
    # A move from the file to the printer.
    v.select_rows(LEFT, 2)
    v.key("ctrl+x")
    v.click_row(RIGHT, 4)
    v.key("ctrl+v")
    p.answer(text(219, text(4208), "４"), "はい")
    v.wait_present(LEFT, {1: "あ一", 3: "あ三"})
    v.wait_present(RIGHT, {4: "あ二", 9: "本体九"})
    # The printer pane cannot undo what it wrote.
    for item in ("元に戻す(U)", "やり直し(R)"):
        if v.menu_item_enabled("編集(E)", item):
            raise JourneyFailure("%s is enabled while the printer pane is active" % item)
    # On the file pane the menu's undo brings the entry back there only; the printer keeps its copy.
    v.click_row(LEFT, 1)
    v.menu("編集(E)", "元に戻す(U)")
    v.wait_present(LEFT, A_FILES)
    v.wait_present(RIGHT, {4: "あ二", 9: "本体九"})
    if w.printer.slots(KIND_FILE) != {4: "あ二", 9: "本体九"}:
        raise JourneyFailure("the printer holds %r after the undo" % w.printer.slots(KIND_FILE))
    # The toolbar's redo takes it out of the file again.
    v.tool("やり直し")
    v.wait_present(LEFT, {1: "あ一", 3: "あ三"})


@journey("transfer_with_every_overwrite_declined_leaves_the_pane_unmodified")
def transfer_with_every_overwrite_declined_leaves_the_pane_unmodified(j):
    w = j.world
    a = w.document("a.zvd", files={1: "あ一", 2: "あ二"})
    b = w.document("b.zvd", files={1: "びー一", 2: "びー二"})
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    v.press("ﾌｧｲﾙ右")
    choose_file(p, p.window(text(4310)), b)
    v.wait_present(RIGHT, {1: "びー一", 2: "びー二"})
    # Both entries onto the left pane's used slots, each overwrite answered いいえ: nothing changed.
    v.select_rows(RIGHT, 1, 2)
    v.press("転送")
    p.answer(text(4202), "はい")
    for slot in (1, 2):
        answer_overwrite(p, slot, text(3306))
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    v.click_row(LEFT, 1)
    _new_pane_without_question(p, v)
