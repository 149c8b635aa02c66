"""The glyph editor: tools on the canvas, 次へ and 戻る across the sizes, the reading dialogs, the
close warning and its 上書き保存, also into a document that may not be written."""
import os

from journeylib.clipboard import ClipboardOwner
from journeylib.dialogs import choose_file
from journeylib.failure import JourneyFailure
from journeylib.glypheditor import SIZES, GlyphEditor
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import KIND_GLYPH, text
from journeylib.xwd import write_png

ALL_SIZES = 127


def open_editor(j):
    """Starts the program and opens the glyph editor on the left pane's first glyph slot."""
    p = j.start()
    v = MainView(p)
    v.kind("外字")
    v.click_row(LEFT, 1)
    v.press("外字編集")
    g = GlyphEditor(p)
    g.wait_size("16x16")
    return p, v, g


def _type_reading(p, dialog, reading):
    p.type_into(dialog.get("text", "読み"), reading)
    p.press(dialog, "OK")


@journey("glyph_drawn_with_tools_and_stored_with_its_reading")
def glyph_drawn_with_tools_and_stored_with_its_reading(j):
    w = j.world
    p, v, g = open_editor(j)
    g.draw_dot(0.3, 0.3)
    g.tool("線")
    p.keys.drag(g.canvas_point(0.1, 0.9), g.canvas_point(0.9, 0.1))
    g.tool("四角形")
    p.keys.drag(g.canvas_point(0.2, 0.2), g.canvas_point(0.5, 0.6))
    g.tool("塗りつぶし楕円")
    p.keys.drag(g.canvas_point(0.55, 0.55), g.canvas_point(0.85, 0.85))
    if not g.menu_item_enabled("編集(E)", "元に戻す(U)"):
        raise JourneyFailure("the tools drew nothing (元に戻す is not enabled)")
    # 次へ walks every size (each filled from the first) and then asks for the reading.
    for size in SIZES[1:]:
        g.next()
        g.wait_size(size)
    g.back()
    g.wait_size(SIZES[-2])
    g.next()
    g.wait_size(SIZES[-1])
    g.next()
    reading = p.window("読み入力画面")
    _type_reading(p, reading, "ーと")
    p.answer(text(4502), "OK")
    _type_reading(p, reading, "はーと")
    confirm = p.window("読み確認")
    p.press(confirm, "はい")
    p.window_gone(g.window)
    v.wait_present(LEFT, {1: "はーと"})
    # Saved into a document: the glyph has every size.
    v.key("ctrl+s")
    path = os.path.join(w.data_folder(), "glyph.zvd")
    choose_file(p, p.window(text(4303)), path)
    settle(p, v.window)
    glyphs = w.dump(path)["tables"]["glyph"]
    if [(e["slot"], e["caption"], e["sizes"]) for e in glyphs] != [(1, "はーと", ALL_SIZES)]:
        raise JourneyFailure("glyph.zvd holds %r" % glyphs)


@journey("glyph_editor_close_warning")
def glyph_editor_close_warning(j):
    p, v, g = open_editor(j)
    # Nothing drawn: the editor closes without a question.
    g.close_from_menu()
    p.window_gone(g.window)
    p.no_message_box()
    v.press("外字編集")
    g = GlyphEditor(p)
    g.draw_dot()
    g.close_from_menu()
    p.answer(text(212), "ｷｬﾝｾﾙ")
    g.wait_size("16x16")
    g.close_from_menu()
    p.answer(text(212), "OK")
    p.window_gone(g.window)
    v.wait_present(LEFT, {})


@journey("glyph_pasted_from_an_image")
def glyph_pasted_from_an_image(j):
    w = j.world
    # Another program offers a picture: the left half black, the right half white.
    image = os.path.join(w.files, "half.png")
    write_png(image, 32, 32, lambda x, y: (0, 0, 0) if x < 16 else (255, 255, 255))
    p, v, g = open_editor(j)
    owner = ClipboardOwner(p.environment(), image, "image/png")
    j.cleanups.append(owner.stop)
    g.menu("編集(E)", "貼り付け(P)")
    _type_reading(p, g.walk_to_reading(), "え")
    p.press(p.window("読み確認"), "はい")
    p.window_gone(g.window)
    v.wait_present(LEFT, {1: "え"})
    path = os.path.join(w.data_folder(), "image.zvd")
    v.key("ctrl+s")
    choose_file(p, p.window(text(4303)), path)
    settle(p, v.window)
    rows = w.tool("glyph", path, "--slot", "1", "--size", "16").split()
    if rows != ["#" * 8 + "." * 8] * 16:
        raise JourneyFailure("the 16-dot glyph pasted from the picture is\n%s" % "\n".join(rows))


def draw_in_document(j, a):
    """Starts the program on the document a, which holds はーと in glyph slot 2, opens the editor on
    slot 1 of the left pane and draws a dot."""
    p = j.start(a)
    v = MainView(p)
    v.kind("外字")
    v.wait_present(LEFT, {2: "はーと"})
    v.click_row(LEFT, 1)
    v.press("外字編集")
    g = GlyphEditor(p)
    g.draw_dot()
    return p, v, g


@journey("glyph_saved_from_the_editor")
def glyph_saved_from_the_editor(j):
    w = j.world
    a = w.document("a.zvd", glyphs={2: "はーと"})
    p, v, g = draw_in_document(j, a)
    # 上書き保存 in the editor stores the glyph in its slot and saves the document at once.
    g.menu("ﾌｧｲﾙ(F)", "上書き保存(S)")
    wait_for(lambda: 1 in w.slots(a, KIND_GLYPH), "a.zvd to hold the glyph of slot 1")
    # Saved, so closing does not warn.
    g.close_from_menu()
    p.window_gone(g.window)
    p.no_message_box()
    v.wait_present(LEFT, {1: "", 2: "はーと"})


@journey("glyph_edited_on_the_printer")
def glyph_edited_on_the_printer(j):
    w = j.world
    w.printer.fill(glyphs={1: "はーと"})
    before = w.printer.dump()["tables"]["glyph"][0]["data"]
    p = j.start()
    v = MainView(p)
    v.kind("外字")
    v.press("本体")
    v.wait_present(RIGHT, {1: "はーと"})
    v.click_row(RIGHT, 1)
    v.press("外字編集")
    g = GlyphEditor(p)
    # The printer's glyph reaches the printer only through the last 次へ: no 上書き保存 here.
    if g.menu_item_enabled("ﾌｧｲﾙ(F)", "上書き保存(S)"):
        raise JourneyFailure("上書き保存 is enabled in the editor of a printer glyph")
    g.draw_dot(0.05, 0.05)
    reading = g.walk_to_reading()
    field = reading.get("text", "読み")
    wait_for(lambda: field.text() == "はーと", lambda: "the reading to be preset (shows %r)" % field.text())
    p.press(reading, "OK")
    p.press(p.window("読み確認"), "はい")
    p.window_gone(g.window)
    wait_for(lambda: w.printer.dump()["tables"]["glyph"][0]["data"] != before, "the printer's glyph to change")
    v.wait_present(RIGHT, {1: "はーと"})


@journey("glyph_kept_when_the_editors_save_fails")
def glyph_kept_when_the_editors_save_fails(j):
    w = j.world
    a = w.document("a.zvd", glyphs={2: "はーと"})
    os.chmod(a, 0o444)
    before = w.dump(a)["tables"]["glyph"]
    p, v, g = draw_in_document(j, a)
    # The save is refused with the read-only text; the glyph stays unsaved, so closing warns.
    g.menu("ﾌｧｲﾙ(F)", "上書き保存(S)")
    p.answer(text(4306), "OK")
    g.close_from_menu()
    p.answer(text(212), "OK")
    p.window_gone(g.window)
    # The pane keeps the glyph as a change of its own: 終了 offers to save it, and after the refusal
    # offers another name; a cancelled name asks again, a chosen one keeps the glyph there.
    v.wait_present(LEFT, {1: "", 2: "はーと"})
    v.menu("ﾌｧｲﾙ(F)", "終了(X)")
    p.answer(text(4302, "a.zvd"), "はい")
    p.answer(text(4306), "OK")
    dialog = p.window(text(4303))
    p.focus(dialog)
    p.keys.key("Escape")
    p.window_gone(dialog)
    p.answer(text(4302, "a.zvd"), "はい")
    p.answer(text(4306), "OK")
    kept = os.path.join(w.data_folder(), "kept.zvd")
    choose_file(p, p.window(text(4303)), kept)
    p.wait_ended()
    if w.dump(a)["tables"]["glyph"] != before:
        raise JourneyFailure("the read-only a.zvd changed: %r" % w.dump(a)["tables"]["glyph"])
    if w.slots(kept, KIND_GLYPH) != {1: "", 2: "はーと"}:
        raise JourneyFailure("kept.zvd holds %r" % w.slots(kept, KIND_GLYPH))
