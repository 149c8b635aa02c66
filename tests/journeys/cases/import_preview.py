"""The confirmation before a list import: the rows as they will be stored, read in the encoding the
user picks; OK stores exactly those rows, ｷｬﾝｾﾙ nothing."""
import os

from journeylib.dialogs import IMPORT_CHECK, choose_file, choose_type, preview_rows, preview_texts
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, MainView
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import text

ROWS = [["100-0001", "東京都千代田区", "", "ゼンコール", "", "山田 太郎", ""],
        ["530-0001", "大阪府大阪市", "梅田ビル😀", "", "", "佐藤 花子", ""]]
# As the slots hold them: full-width, the postal code's hyphen placed, the emoji as "■".
STORED = [["１００－０００１", "東京都千代田区", "", "ゼンコール", "", "山田 太郎", ""],
          ["５３０－０００１", "大阪府大阪市", "梅田ビル■", "", "", "佐藤 花子", ""]]


def _label(dialog, start):
    return wait_for(lambda: dialog.find(role="label", pred=lambda n: n.text().startswith(start)),
                    "a line starting %r in the confirmation" % start)


def _choose_encoding(p, dialog, name):
    """Opens the list 文字コード with the mouse and clicks an encoding. The list is named by what it
    shows, as Qt names a combo box; its label 文字コード stands before it."""
    combo = dialog.get("combo box")
    if combo.description != "文字コード":
        raise JourneyFailure("the encoding list is described as %r" % combo.description)
    p.click(combo)
    item = wait_for(lambda: combo.find(role="list item", name=name, showing=True) or
                    combo.find(role="menu item", name=name, showing=True),
                    "the encoding %r in the open list" % name)
    p.click(item)
    wait_for(lambda: combo.name == name, lambda: "the list 文字コード to show %r (shows %r)" % (name, combo.name), 5)


def _wait_preview(dialog, check, what):
    try:
        return wait_for(lambda: check(preview_texts(dialog)) and preview_texts(dialog), what, 5)
    except JourneyFailure:
        raise JourneyFailure("the preview shows %r; expected %s" % (preview_texts(dialog), what))


@journey("list_import_previewed_in_the_chosen_encoding")
def list_import_previewed_in_the_chosen_encoding(j):
    w = j.world
    source = os.path.join(w.files, "utf8.csv")
    with open(source, "wb") as f:  # UTF-8 without a byte-order mark
        f.write("".join(",".join(r) + "\r\n" for r in ROWS).encode("utf-8"))
    p = j.start()
    v = MainView(p)
    v.kind("あて名")

    # Read as Shift_JIS the text is garbage; ｷｬﾝｾﾙ leaves the pane as it was.
    v.menu("ﾌｧｲﾙ(F)", "あて名ﾃﾞｰﾀ読み込み...")
    choose_file(p, p.window("あて名ﾃﾞｰﾀ読み込み"), source)
    dialog = p.window(IMPORT_CHECK)
    _label(dialog, text(4907, "UTF-8"))
    _label(dialog, text(4908, text(4909)))
    _wait_preview(dialog, lambda rows: [r[1:] for r in rows] == STORED, "the rows %r" % STORED)
    _label(dialog, text(4911, 2) + " " + text(4913, 1))
    marked = preview_rows(dialog)[1][3]
    if marked.description != text(4915):
        raise JourneyFailure("the cell %r says %r, not that a character becomes ■" % (marked.name, marked.description))
    _choose_encoding(p, dialog, "Shift_JIS")
    garbage = _wait_preview(dialog, lambda rows: len(rows) == 2 and rows[0][2] != STORED[0][1],
                            "address line 1 no longer 東京都千代田区")
    if "東京" in garbage[0][2] or garbage[0][1] != STORED[0][0]:
        raise JourneyFailure("read as Shift_JIS the first row shows %r" % garbage[0])
    _label(dialog, text(4907, "UTF-8"))  # what was found does not change with the choice
    p.press(dialog, "ｷｬﾝｾﾙ")
    p.window_gone(dialog)
    settle(p, v.window)
    p.no_message_box()
    if v.present(LEFT):
        raise JourneyFailure("ｷｬﾝｾﾙ changed the pane: %r" % v.present(LEFT))

    # Back under 自動判別 the rows are right again, and OK stores exactly them.
    v.menu("ﾌｧｲﾙ(F)", "あて名ﾃﾞｰﾀ読み込み...")
    choose_file(p, p.window("あて名ﾃﾞｰﾀ読み込み"), source)
    dialog = p.window(IMPORT_CHECK)
    # The file is read once: replaced while the confirmation is open, it changes nothing shown or stored.
    with open(source, "wb") as f:
        f.write(b"9,other\r\n")
    _choose_encoding(p, dialog, "Shift_JIS")
    _wait_preview(dialog, lambda rows: len(rows) == 2 and rows[0][2] != STORED[0][1], "the Shift_JIS reading")
    _choose_encoding(p, dialog, "自動判別")
    shown = _wait_preview(dialog, lambda rows: [r[1:] for r in rows] == STORED, "the rows %r" % STORED)
    p.press(dialog, "OK")
    p.window_gone(dialog)
    p.answer(text(4405, 1), "OK")  # the ■ is reported as before
    v.wait_present(LEFT, {1: shown[0][2], 2: shown[1][2]})

    # Saved as a UTF-8 list, the slots give back the rows of the preview.
    out = os.path.join(w.files, "out.csv")
    v.menu("ﾌｧｲﾙ(F)", "あて名ﾃﾞｰﾀ保存...")
    save = p.window("あて名ﾃﾞｰﾀ保存")
    choose_type(p, save, "CSV(UTF-8)ﾌｧｲﾙ(*.csv)")
    choose_file(p, save, out)
    p.window_gone(save)
    wait_for(lambda: os.path.exists(out) and os.path.getsize(out) > 0, "out.csv to be written")
    with open(out, "rb") as f:
        data = f.read()
    if not data.startswith(b"\xef\xbb\xbf"):
        raise JourneyFailure("out.csv does not start with a byte-order mark: %r" % data[:20])
    saved = [line.split(",") for line in data[3:].decode("utf-8").splitlines()]
    if saved != [r[1:] for r in shown]:
        raise JourneyFailure("out.csv holds %r, the preview showed %r" % (saved, shown))
