"""Help opened from the glyph editor, and the printer refusing what it cannot do."""
from journeylib.failure import JourneyFailure
from journeylib.mainview import RIGHT, MainView
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import KIND_FILE, text

from .glyphs import open_editor

HELP_TITLE = "NUBO ﾍﾙﾌﾟ"


def _editor_with_help(j):
    """Opens the glyph editor, opens its ﾌｧｲﾙ menu with the mouse and presses F1 there."""
    p, v, g = open_editor(j)
    p.open_menu(g.window, "ﾌｧｲﾙ(F)")
    p.keys.key("F1")
    return p, v, g, p.window(HELP_TITLE)


@journey("glyph_editor_f1_opens_help")
def glyph_editor_f1_opens_help(j):
    p, v, g, help_window = _editor_with_help(j)
    body = help_window.get(name="ﾍﾙﾌﾟ本文")
    if not body.showing:
        raise JourneyFailure("the help window does not show its text")
    if g.window.gone():
        raise JourneyFailure("the glyph editor closed when help opened")


@journey("help_usable_while_glyph_editor_open")
def help_usable_while_glyph_editor_open(j):
    p, v, g, help_window = _editor_with_help(j)
    p.keys.key("Escape")
    # The tab bar is named after its current tab (the tabs themselves report no selection).
    tabs = help_window.get("page tab list")
    if tabs.name == "キーワード":
        raise JourneyFailure("the help opened on its キーワード tab already")
    p.click(tabs.get("page tab", "キーワード"), activate=False)
    wait_for(lambda: tabs.name == "キーワード",
             lambda: "the キーワード tab of the help to be chosen (current: %r)" % tabs.name)
    if g.window.gone() or g.size() != "16x16":
        raise JourneyFailure("the glyph editor did not stay open while help was used")


@journey("printer_refuses_delete_of_empty_slot")
def printer_refuses_delete_of_empty_slot(j):
    w = j.world
    w.printer.fill(files={1: "本体一", 2: "本体二"})
    p = j.start()
    v = MainView(p)
    v.press("本体")
    v.wait_present(RIGHT, {1: "本体一", 2: "本体二"})
    # The list skips slots it shows empty, so the printer is emptied behind the program's back: slot 2
    # still looks used. The printer refuses to delete the slot that now holds nothing, and the program
    # says so and reads the printer again.
    w.printer.fill(files={1: "本体一"})
    v.select_rows(RIGHT, 2)
    v.tool("削除")
    p.answer(text(4206), "はい")
    p.answer(text(33005), "OK")
    v.wait_present(RIGHT, {1: "本体一"})
    if w.printer.slots(KIND_FILE) != {1: "本体一"}:
        raise JourneyFailure("the printer holds %r" % w.printer.slots(KIND_FILE))
