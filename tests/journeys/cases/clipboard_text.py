"""Addresses and names on the clipboard as text, both ways: a copy gives other programs one line an
entry with the fields separated by TAB; text another program put there is pasted through the import
confirmation from the clicked slot on, and Ctrl+Z takes it back; the glyph kind refuses text."""
import os
import subprocess

from journeylib.clipboard import ClipboardOwner
from journeylib.dialogs import IMPORT_CHECK, preview_rows, preview_texts
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, MainView
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import text

TWO = {1: ["１００－０００１", "東京都千代田区", "一丁目", "ゼンコール", "総務", "山田　太郎", ""],
       2: ["５３０－０００１", "大阪府大阪市", "", "", "", "佐藤　花子", ""]}


def _clipboard_text(p, target):
    out = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target], env=p.environment(),
                         capture_output=True, timeout=10)
    return out.stdout.decode("utf-8", errors="replace") if out.returncode == 0 else None


def _offer_text(j, p, content):
    path = os.path.join(j.world.files, "clip.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)
    owner = ClipboardOwner(p.environment(), path, "UTF8_STRING")
    j.cleanups.append(owner.stop)
    return owner


@journey("copied_addresses_reach_other_programs_as_tab_separated_lines")
def copied_addresses_reach_other_programs_as_tab_separated_lines(j):
    a = j.world.document("a.zvd", addresses=TWO)
    p = j.start(a)
    v = MainView(p)
    v.kind("あて名")
    v.wait_present(LEFT, {1: "東京都千代田区", 2: "大阪府大阪市"})
    v.select_rows(LEFT, 1, 2)
    v.key("ctrl+c")
    expected = "".join("\t".join(fields) + "\n" for fields in TWO.values())
    for target in ("UTF8_STRING", "text/plain"):
        try:
            wait_for(lambda: _clipboard_text(p, target) == expected, "the clipboard's %s" % target, 10)
        except JourneyFailure:
            raise JourneyFailure("the clipboard's %s is %r, expected %r" % (target, _clipboard_text(p, target), expected))


@journey("text_from_another_program_pasted_through_the_confirmation_and_undone")
def text_from_another_program_pasted_through_the_confirmation_and_undone(j):
    p = j.start()
    v = MainView(p)
    v.kind("あて名")
    owner = _offer_text(j, p, "100-0001\t東京都千代田区\n"
                              "530-0001\t大阪府大阪市\t梅田\n"
                              "060-0001\t北海道札幌市\t\t\t\t鈴木 一郎\n")
    v.click_row(LEFT, 3)
    v.key("ctrl+v")
    dialog = p.window(IMPORT_CHECK)
    rows = wait_for(lambda: len(preview_texts(dialog)) == 3 and preview_texts(dialog), "three rows in the confirmation", 5)
    if [r[0] for r in rows] != ["3", "4", "5"] or rows[0][1:3] != ["１００－０００１", "東京都千代田区"]:
        raise JourneyFailure("the confirmation shows %r" % rows)
    if not dialog.find(role="label", pred=lambda n: n.text() == text(4908, text(4910))):
        raise JourneyFailure("the confirmation does not say the separator is TAB")
    p.press(dialog, "OK")
    p.window_gone(dialog)
    owner.check()
    v.wait_present(LEFT, {3: "東京都千代田区", 4: "大阪府大阪市", 5: "北海道札幌市"})
    settle(p, v.window)
    p.no_message_box()
    v.key("ctrl+z")
    v.wait_present(LEFT, {})


@journey("text_on_the_glyph_kind_is_refused")
def text_on_the_glyph_kind_is_refused(j):
    a = j.world.document("a.zvd", glyphs={2: "はーと"})
    p = j.start(a)
    v = MainView(p)
    v.kind("外字")
    v.wait_present(LEFT, {2: "はーと"})
    _offer_text(j, p, "100-0001\t東京都千代田区\n")
    v.click_row(LEFT, 1)
    v.key("ctrl+v")
    p.answer(text(6053), "OK")
    settle(p, v.window)
    v.wait_present(LEFT, {2: "はーと"})


@journey("pasted_fields_the_rules_empty_or_cut_are_told_and_blank_rows_left_out")
def pasted_fields_the_rules_empty_or_cut_are_told_and_blank_rows_left_out(j):
    p = j.start()
    v = MainView(p)
    v.kind("あて名")
    # A postal code with its mark, an empty line, a line without separators (it lands in 〒番号),
    # forty characters for a column of twenty and a barcode in small letters.
    _offer_text(j, p, "〒100-0001\t東京都\n\n東京都千代田区\n100-0002\t" + "あ" * 40 + "\t\t\t\t\tabc-1\n")
    v.click_row(LEFT, 1)
    v.key("ctrl+v")
    dialog = p.window(IMPORT_CHECK)
    rows = wait_for(lambda: len(preview_rows(dialog)) == 2 and preview_rows(dialog), "two rows in the confirmation", 5)
    marked = [[c.description == text(6082) for c in row] for row in rows]
    cut = [[c.description == text(6083) for c in row] for row in rows]
    if not marked[0][1] or not cut[1][2] or not marked[1][7] or any(marked[0][2:]) or rows[1][2].name != "あ" * 20:
        raise JourneyFailure("the confirmation marks %r for %r" % ([[c.description for c in r] for r in rows],
                                                                   [[c.name for c in r] for r in rows]))
    told = text(4911, 2) + " " + text(6081, 4) + " " + text(6084, 2)
    if not dialog.find(role="label", pred=lambda n: n.text() == told):
        raise JourneyFailure("the confirmation says %r, expected %r"
                             % ([n.text() for n in dialog.find_all(role="label")], told))
    p.press(dialog, "OK")
    p.window_gone(dialog)
    v.wait_present(LEFT, {1: "東京都", 2: "あ" * 20})


@journey("shift_jis_and_utf16_text_pasted_from_other_programs_is_read_in_its_own_code")
def shift_jis_and_utf16_text_pasted_from_other_programs_is_read_in_its_own_code(j):
    p = j.start()
    v = MainView(p)
    v.kind("あて名")
    line = "100-0001\t東京都\n"
    offers = [("Shift_JIS as text/plain", line.encode("shift_jis"), "text/plain", text(4904)),
              ("UTF-16 with its mark", line.encode("utf-16"), "text/plain", text(6085)),
              ("Shift_JIS with its charset", line.encode("shift_jis"), "text/plain;charset=Shift_JIS", text(4904))]
    for what, data, mime, code in offers:
        path = os.path.join(j.world.files, "clip.bin")
        with open(path, "wb") as f:
            f.write(data)
        owner = ClipboardOwner(p.environment(), path, mime)
        j.cleanups.append(owner.stop)
        v.click_row(LEFT, 1)
        v.key("ctrl+v")
        dialog = p.window(IMPORT_CHECK)
        try:
            wait_for(lambda: [r[1:3] for r in preview_texts(dialog)] == [["１００－０００１", "東京都"]], "", 5)
        except JourneyFailure:
            raise JourneyFailure("%s: the confirmation shows %r" % (what, preview_texts(dialog)))
        if not dialog.find(role="label", pred=lambda n: n.text() == text(4907, code)):
            raise JourneyFailure("%s: the confirmation says %r" % (what, [n.text() for n in dialog.find_all(role="label")]))
        p.press(dialog, text(4918))
        p.window_gone(dialog)
        owner.stop()


@journey("formatted_text_alone_is_refused_with_the_reason")
def formatted_text_alone_is_refused_with_the_reason(j):
    a = j.world.document("a.zvd", addresses={1: TWO[1]})
    p = j.start(a)
    v = MainView(p)
    v.kind("あて名")
    v.wait_present(LEFT, {1: "東京都千代田区"})
    path = os.path.join(j.world.files, "clip.html")
    with open(path, "w", encoding="utf-8") as f:
        f.write("<table><tr><td>100-0001</td><td>東京都</td></tr></table>")
    owner = ClipboardOwner(p.environment(), path, "text/html")
    j.cleanups.append(owner.stop)
    v.click_row(LEFT, 2)
    v.key("ctrl+v")
    p.answer(text(6086), "OK")
    settle(p, v.window)
    v.wait_present(LEFT, {1: "東京都千代田区"})
