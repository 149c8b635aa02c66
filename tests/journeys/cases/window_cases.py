"""A failure half-way must not change, hide or discard the user's data."""
from journeylib.dialogs import choose_file
from journeylib.failure import JourneyFailure
from journeylib.glypheditor import GlyphEditor
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import KIND_FILE, text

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
    p.dismiss_alert({text(157), text(159)})
    # Saving the pane must not replace a.zvd with anything but what it showed, and the pane still
    # shows a.zvd as it was.
    v.key("ctrl+s")
    settle(p, v.window)
    if w.slots(a, KIND_FILE) != A_FILES:
        raise JourneyFailure("after the failed open and Ctrl+S, a.zvd holds %r" % w.slots(a, KIND_FILE))
    v.wait_present(side, A_FILES, timeout=2)
    v.wait_address(side, a, timeout=2)


@journey("failed_open_left_keeps_pane")
def failed_open_left_keeps_pane(j):
    _failed_open_keeps_pane(j, LEFT, "button")


@journey("failed_open_right_keeps_pane")
def failed_open_right_keeps_pane(j):
    _failed_open_keeps_pane(j, RIGHT, "button")


@journey("failed_open_from_menu_keeps_pane")
def failed_open_from_menu_keeps_pane(j):
    _failed_open_keeps_pane(j, LEFT, "menu")


def _link_messages():
    """Every message a printer exchange can end with (33003 carries the code)."""
    return {text(i) for i in range(33001, 33011)} | {text(33003, code) for code in range(-3, 256)}


@journey("failed_printer_read_then_delete_keeps_printer_slot")
def failed_printer_read_then_delete_keeps_printer_slot(j):
    w = j.world
    w.printer.fill(files={1: "本体一", 2: "本体二"})
    b = w.document("b.zvd", files={1: "びー一"})
    p = j.start()
    v = MainView(p)
    v.press("ﾌｧｲﾙ右")
    choose_file(p, p.window("開く"), b)
    v.wait_present(RIGHT, {1: "びー一"})
    # The printer answers the directory but fails on the first entry.
    w.printer.set_knobs(fault={"Exchange": 2, "BadCheckByte": 1})
    v.press("本体")
    p.dismiss_alert(_link_messages())
    w.printer.clear_faults()
    # Slot 1 of the pane is deleted; whatever the pane now is, the printer's slot 1 was never shown.
    v.click_row(RIGHT, 1)
    v.key("Delete")
    box = p.wait_alert()
    p.press(box, "はい")
    p.window_gone(box)
    settle(p, v.window)
    held = w.printer.slots(KIND_FILE)
    if 1 not in held:
        raise JourneyFailure("the printer's slot 1 (本体一), which the pane never showed, was deleted: %r" % held)


@journey("printer_move_stopped_by_fault_shows_written_slots")
def printer_move_stopped_by_fault_shows_written_slots(j):
    w = j.world
    w.printer.fill(files={1: "本体一", 2: "本体二", 3: "本体三"})
    p = j.start()
    v = MainView(p)
    v.press("本体")
    v.wait_present(RIGHT, {1: "本体一", 2: "本体二", 3: "本体三"})
    v.select_rows(RIGHT, 1, 3)
    v.key("ctrl+x")
    v.click_row(RIGHT, 10)
    # The memory takes one more entry: the second write of the move is refused as memory full.
    w.printer.set_knobs(printer={"MemorySize": w.printer.used_bytes() * 4 // 3})
    v.key("ctrl+v")
    p.answer(text(220, text(4209), "１０"), "はい")
    p.dismiss_alert(_link_messages())
    w.printer.clear_faults()
    settle(p, v.window)
    held = w.printer.slots(KIND_FILE)
    if held.get(10) != "本体一" or 11 in held:
        raise JourneyFailure("the move did not stop after writing slot 10: the printer holds %r" % held)
    v.wait_present(RIGHT, held, timeout=3)


@journey("cut_then_new_pane_then_paste_keeps_new_slots")
def cut_then_new_pane_then_paste_keeps_new_slots(j):
    w = j.world
    b_files = {1: "びー一", 2: "びー二", 3: "びー三"}
    b = w.document("b.zvd", files=b_files)
    p = j.start()
    v = MainView(p)
    untitled = v.address(LEFT)
    v.press("ﾌｧｲﾙ右")
    choose_file(p, p.window("開く"), b)
    v.wait_present(RIGHT, b_files)

    def fill_left_from_right():
        v.select_rows(RIGHT, 1, 3)
        v.press("転送")
        p.answer(text(4202), "はい")
        v.wait_present(LEFT, b_files)

    fill_left_from_right()
    v.select_rows(LEFT, 1, 3)
    v.key("ctrl+x")
    # A new pane: the changes are not saved, and it gets the same default name again.
    v.key("ctrl+n")
    p.answer(text(4301), "いいえ")
    v.wait_present(LEFT, {})
    v.wait_address(LEFT, untitled)
    fill_left_from_right()
    # The cut was taken from the pane that 新規作成 replaced: pasting must not remove the new slots.
    v.click_row(RIGHT, 5)
    v.key("ctrl+v")
    box = p.wait_alert()
    p.press(box, "はい")
    p.window_gone(box)
    settle(p, v.window)
    v.wait_present(LEFT, b_files, timeout=3)


@journey("glyph_editor_back_twice_keeps_drawing")
def glyph_editor_back_twice_keeps_drawing(j):
    p = j.start()
    v = MainView(p)
    v.kind("外字")
    v.press("外字編集")
    g = GlyphEditor(p)
    g.wait_size("16x16")
    g.next()
    g.wait_size("24x24")
    g.draw_dot()
    if not g.menu_item_enabled("編集(E)", "元に戻す(U)"):
        raise JourneyFailure("the click on the canvas drew nothing (元に戻す is not enabled)")
    g.next()
    g.wait_size("30x30")
    g.back()
    g.wait_size("24x24")
    g.back()
    g.wait_size("16x16")
    g.close_from_menu()
    try:
        box = p.message_box(text(212), timeout=5)
    except JourneyFailure:
        raise JourneyFailure("closing the editor after drawing on 24x24 gave no warning %r" % text(212))
    p.press(box, "OK")
    p.window_gone(g.window)


@journey("preview_text_reaches_screen_readers")
def preview_text_reaches_screen_readers(j):
    w = j.world
    a = w.document("a.zvd", files={1: "あ一", 2: "あ二"})
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    preview = v.window.get(name=LEFT + "プレビュー")
    # The preview's text is its accessible description, and follows the selection.
    for slot, caption, other in ((1, "あ一", "あ二"), (2, "あ二", "あ一")):
        v.click_row(LEFT, slot)
        wait_for(lambda: caption in preview.description and other not in preview.description,
                 lambda: "the preview to describe %r (describes %r)" % (caption, preview.description))
