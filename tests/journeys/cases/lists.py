"""Address and name lists: read from and saved to text and spreadsheet files through the file dialogs."""
import os

from journeylib.dialogs import choose_file, confirm_import
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.world import text


def _write(path, lines, separator=","):
    with open(path, "wb") as f:
        f.write("".join(separator.join(l) + "\r\n" for l in lines).encode("cp932"))
    return path


def _read(path):
    with open(path, "rb") as f:
        return [line.split(",") for line in f.read().decode("cp932").splitlines()]


@journey("address_list_read_and_saved")
def address_list_read_and_saved(j):
    w = j.world
    source = _write(os.path.join(w.files, "in.csv"), [
        ["100-0001", "東京都千代田区", "", "ゼンコール", "", "山田 太郎", ""],
        ["530-0001", "大阪府大阪市", "梅田ビル", "", "", "佐藤 花子", ""]])
    p = j.start()
    v = MainView(p)
    v.kind("あて名")
    v.menu("ﾌｧｲﾙ(F)", "あて名ﾃﾞｰﾀ読み込み...")
    choose_file(p, p.window("あて名ﾃﾞｰﾀ読み込み"), source)
    confirm_import(p)
    v.wait_present(LEFT, {1: "東京都千代田区", 2: "大阪府大阪市"})
    # Saved as text under a typed name, and as a workbook that reads back into the other pane.
    out = os.path.join(w.files, "out.txt")
    v.menu("ﾌｧｲﾙ(F)", "あて名ﾃﾞｰﾀ保存...")
    choose_file(p, p.window("あて名ﾃﾞｰﾀ保存"), out)
    settle(p, v.window)
    rows = _read(out) if os.path.exists(out) else None
    if not rows or [r[5] for r in rows] != ["山田 太郎", "佐藤 花子"] or rows[0][0] != "１００－０００１":
        raise JourneyFailure("out.txt holds %r" % rows)
    book = os.path.join(w.files, "out.xlsx")
    v.menu("ﾌｧｲﾙ(F)", "あて名ﾃﾞｰﾀ保存...")
    choose_file(p, p.window("あて名ﾃﾞｰﾀ保存"), book)
    settle(p, v.window)
    v.click_row(RIGHT, 1)
    v.menu("ﾌｧｲﾙ(F)", "あて名ﾃﾞｰﾀ読み込み...")
    choose_file(p, p.window("あて名ﾃﾞｰﾀ読み込み"), book)
    confirm_import(p)
    v.wait_present(RIGHT, {1: "東京都千代田区", 2: "大阪府大阪市"})


@journey("name_list_read_and_saved")
def name_list_read_and_saved(j):
    w = j.world
    source = _write(os.path.join(w.files, "names.txt"), [["山田", "太郎", "ヤマダ", "タロウ"],
                                                          ["佐藤", "花子", "サトウ", "ハナコ"]], "\t")
    p = j.start()
    v = MainView(p)
    v.kind("名前")
    v.menu("ﾌｧｲﾙ(F)", "名前ﾃﾞｰﾀ読み込み...")
    choose_file(p, p.window("名前ﾃﾞｰﾀ読み込み"), source)
    confirm_import(p)
    shown = v.wait_present(LEFT, [1, 2])
    out = os.path.join(w.files, "names.csv")
    v.menu("ﾌｧｲﾙ(F)", "名前ﾃﾞｰﾀ保存...")
    choose_file(p, p.window("名前ﾃﾞｰﾀ保存"), out)
    settle(p, v.window)
    rows = _read(out) if os.path.exists(out) else None
    if rows != [["山田", "太郎", "ヤマダ", "タロウ"], ["佐藤", "花子", "サトウ", "ハナコ"]]:
        raise JourneyFailure("names.csv holds %r (the list showed %r)" % (rows, shown))


@journey("list_import_of_a_named_pipe_ends_with_the_read_message")
def list_import_of_a_named_pipe_ends_with_the_read_message(j):
    """A named pipe chosen as a list (nothing ever writes into it) is refused at once with the read
    message, through the text reader and the workbook reader alike; the pane keeps what it held and the
    window goes on answering."""
    w = j.world
    a = w.document("a.zvd", addresses={1: ["１００－０００１", "東京都千代田区"]})
    p = j.start(a)
    v = MainView(p)
    v.kind("あて名")
    v.wait_present(LEFT, {1: "東京都千代田区"})
    for name in ("pipe.csv", "pipe.xlsx"):
        pipe = os.path.join(w.files, name)
        os.mkfifo(pipe)
        v.menu("ﾌｧｲﾙ(F)", "あて名ﾃﾞｰﾀ読み込み...")
        choose_file(p, p.window("あて名ﾃﾞｰﾀ読み込み"), pipe)
        p.answer(text(4401), "OK")
        settle(p, v.window)
        p.no_message_box()
        v.wait_present(LEFT, {1: "東京都千代田区"})
