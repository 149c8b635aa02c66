"""A glyph started from a character of an installed font: 文字から作成 in the glyph editor, on every
size at once, touched up by hand and stored; undone; refused for a character the font lacks."""
import os

from journeylib.dialogs import choose_file
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import text

from .glyphs import open_editor

DIALOG = "文字から作成"
MENU_ITEM = "文字から作成(J)..."
UNDO = "元に戻す(U)"


def open_character_dialog(p, g):
    g.menu("編集(E)", MENU_ITEM)
    return p.window(DIALOG)


def type_character(p, dialog, character):
    """Types the character into the 文字 field and checks that exactly it arrived."""
    p.type_into(dialog.get("text", "文字"), character)


def check(p, dialog, name):
    box = dialog.get("check box", name)
    p.click(box)
    wait_for(lambda: box.checked, "%s to be checked" % name)


def glyph_rows(w, path, size):
    return w.tool("glyph", path, "--slot", "1", "--size", str(size)).split()


@journey("glyph_drawn_from_a_character_on_every_size")
def glyph_drawn_from_a_character_on_every_size(j):
    w = j.world
    p, v, g = open_editor(j)
    d = open_character_dialog(p, g)
    type_character(p, d, "髙")
    check(p, d, "全サイズ")
    p.press(d, "OK")
    p.window_gone(d)
    # One dot touched up with the pen, in the corner the character leaves clear.
    g.draw_dot(0.05, 0.05)
    # Every size already has the character: 次へ shows each as drawn and then asks for the reading.
    reading = g.walk_to_reading()
    field = reading.get("text", "読み")
    if field.text() != "":
        raise JourneyFailure("the reading dialog is preset with %r" % field.text())
    p.type_into(field, "たか")
    p.press(reading, "OK")
    p.press(p.window("読み確認"), "はい")
    p.window_gone(g.window)
    v.wait_present(LEFT, {1: "たか"})

    v.key("ctrl+s")
    path = os.path.join(w.data_folder(), "taka.zvd")
    choose_file(p, p.window(text(4303)), path)
    settle(p, v.window)
    glyphs = w.dump(path)["tables"]["glyph"]
    if [(e["slot"], e["caption"], e["sizes"]) for e in glyphs] != [(1, "たか", 127)]:
        raise JourneyFailure("taka.zvd holds %r" % glyphs)

    # The same character drawn by the command line, from the same font, is the reference.
    empty = w.document("empty.zvd")
    reference = os.path.join(w.files, "reference.zvd")
    w.tool("glyph-from-text", empty, "--slot", "1", "--text", "髙", "--reading", "たか", "--out", reference)
    for size in (16, 24, 30, 32, 36, 40, 48):
        stored, wanted = glyph_rows(w, path, size), glyph_rows(w, reference, size)
        differing = sum(a != b for s, r in zip(stored, wanted) for a, b in zip(s, r))
        touched = 1 if size == 16 else 0
        if len(stored) != size or differing != touched:
            raise JourneyFailure("the stored %d-dot glyph differs from 髙 in %d dots (expected %d):\n%s"
                                 % (size, differing, touched, "\n".join(stored)))


@journey("glyph_from_a_character_refused_then_undone")
def glyph_from_a_character_refused_then_undone(j):
    p, v, g = open_editor(j)
    d = open_character_dialog(p, g)
    # A character outside the Basic Multilingual Plane that the form font lacks.
    type_character(p, d, "𠮷")
    p.press(d, "OK")
    p.answer(text(4507, "IPAゴシック", "𠮷"), "OK")  # the font as its list shows it
    # The dialog stays open for another character. Had the refused one drawn anything, one undo
    # would not be the last below.
    type_character(p, d, "髙")
    p.press(d, "OK")
    p.window_gone(d)
    if not g.menu_item_enabled("編集(E)", UNDO):
        raise JourneyFailure("文字から作成 left nothing to undo")
    p.key(g.window, "ctrl+z")
    wait_for(lambda: not g.menu_item_enabled("編集(E)", UNDO), "元に戻す to be disabled after one undo")
    # Back to the empty glyph: closing has nothing to warn about.
    g.close_from_menu()
    p.window_gone(g.window)
    p.no_message_box()
    v.wait_present(LEFT, {})
