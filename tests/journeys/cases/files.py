"""Documents: new, open, save and save as, through the toolbar, the menus, the keys and the real file
dialogs with typed names."""
import os

from journeylib.dialogs import choose_file
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import KIND_FILE, text

A_FILES = {1: "あ一", 2: "あ二", 3: "あ三"}


@journey("save_as_with_typed_names_and_overwrite")
def save_as_with_typed_names_and_overwrite(j):
    w = j.world
    w.make_data_folders()
    a = w.document("a.zvd", files=A_FILES)
    old = w.document("old.zvd", folder=w.data_folder(), files={9: "古い"})
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, A_FILES)
    # A typed name without an extension gets .zvd.
    v.menu("ﾌｧｲﾙ(F)", "名前を付けて保存(A)...")
    copy = os.path.join(w.data_folder(), "copy")
    choose_file(p, p.window(text(4303)), copy)
    v.wait_address(LEFT, copy + ".zvd")
    if w.slots(copy + ".zvd", KIND_FILE) != A_FILES:
        raise JourneyFailure("copy.zvd holds %r" % w.slots(copy + ".zvd", KIND_FILE))
    # An existing file is replaced only after the question.
    v.menu("ﾌｧｲﾙ(F)", "名前を付けて保存(A)...")
    choose_file(p, p.window(text(4303)), old)
    p.answer(text(4305), "はい")
    v.wait_address(LEFT, old)
    if w.slots(old, KIND_FILE) != A_FILES:
        raise JourneyFailure("old.zvd holds %r after it was replaced" % w.slots(old, KIND_FILE))
    # A change is saved with Ctrl+S into the file the pane shows.
    v.select_rows(LEFT, 3)
    v.key("Delete")
    p.answer(text(4205), "はい")
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    v.key("ctrl+s")
    settle(p, v.window)
    if w.slots(old, KIND_FILE) != {1: "あ一", 2: "あ二"}:
        raise JourneyFailure("Ctrl+S left old.zvd holding %r" % w.slots(old, KIND_FILE))
    # And with the menu's 上書き保存.
    v.select_rows(LEFT, 2)
    v.key("Delete")
    p.answer(text(4205), "はい")
    v.wait_present(LEFT, {1: "あ一"})
    v.menu("ﾌｧｲﾙ(F)", "上書き保存(S)")
    settle(p, v.window)
    if w.slots(old, KIND_FILE) != {1: "あ一"}:
        raise JourneyFailure("上書き保存 left old.zvd holding %r" % w.slots(old, KIND_FILE))


@journey("new_document_and_first_save")
def new_document_and_first_save(j):
    w = j.world
    a = w.document("a.zvd", files=A_FILES)
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, A_FILES)
    right = v.address(RIGHT)
    # A change, then 新規作成 from the toolbar: the change is saved on はい.
    v.select_rows(LEFT, 1)
    v.key("Delete")
    p.answer(text(4205), "はい")
    v.tool("新規作成")
    p.answer(text(4301), "はい")
    v.wait_present(LEFT, {})
    if w.slots(a, KIND_FILE) != {2: "あ二", 3: "あ三"}:
        raise JourneyFailure("a.zvd holds %r after はい" % w.slots(a, KIND_FILE))
    untitled = v.address(LEFT)
    if untitled == right or not untitled.startswith(w.data_folder()):
        raise JourneyFailure("the new pane is named %r (right pane: %r)" % (untitled, right))
    # The first save of an untitled pane asks for a name; the toolbar's save does the same.
    v.tool("上書き保存")
    dialog = p.window(text(4303))
    p.press(dialog, "キャンセル")
    p.window_gone(dialog)
    if os.path.exists(untitled):
        raise JourneyFailure("a cancelled save wrote %s" % untitled)
    v.key("ctrl+s")
    dialog = p.window(text(4303))
    p.focus(dialog)
    p.keys.key("Return")
    p.window_gone(dialog)
    settle(p, v.window)
    if w.slots(untitled, KIND_FILE) != {}:
        raise JourneyFailure("%s was not saved as an empty document" % untitled)
    # Ctrl+N and the menu give new panes too.
    v.key("ctrl+n")
    wait_for(lambda: v.address(LEFT) != untitled, "a new name for the left pane")
    v.click_row(RIGHT, 1)
    v.menu("ﾌｧｲﾙ(F)", "新規作成(N)")
    v.wait_present(RIGHT, {})


@journey("open_documents_each_way")
def open_documents_each_way(j):
    w = j.world
    w.make_data_folders()
    a = w.document("a.zvd", folder=w.data_folder(), files=A_FILES)
    b = w.document("b.zvd", folder=w.data_folder(), files={4: "びー四"}, names={1: ["山田", "太郎", "やまだ", "たろう"]})
    p = j.start()
    v = MainView(p)
    # The open dialog starts in the data folder and names the kinds of the chosen file.
    v.press("ﾌｧｲﾙ左")
    dialog = p.window("開く")
    row = dialog.get("table cell", "b.zvd")
    p.click(row)
    contents = dialog.get("text", "内容")
    wait_for(lambda: contents.text() == "ファイル／名前", lambda: "内容 to name the kinds (shows %r)" % contents.text())
    # What Qt draws in the dialog is Japanese too, although the program runs in the C locale.
    for role, start in (("push button", "開く"), ("push button", "キャンセル"), ("label", "ファイル名"),
                        ("label", "ファイルの種類")):
        dialog.get(role, pred=lambda n, s=start: n.name.startswith(s))
    choose_file(p, dialog, a)
    v.wait_present(LEFT, A_FILES)
    v.wait_address(LEFT, a)
    v.press("ﾌｧｲﾙ右")
    choose_file(p, p.window("開く"), b)
    v.wait_present(RIGHT, {4: "びー四"})
    # The menu opens into the active pane; Cancel changes nothing.
    v.click_row(RIGHT, 1)
    v.menu("ﾌｧｲﾙ(F)", "開く(O)", "PCﾃﾞｰﾀﾌｧｲﾙ(P)...")
    dialog = p.window("開く")
    p.press(dialog, "キャンセル")
    p.window_gone(dialog)
    v.wait_present(RIGHT, {4: "びー四"})
    # The same file on both sides is refused.
    v.menu("ﾌｧｲﾙ(F)", "開く(O)", "PCﾃﾞｰﾀﾌｧｲﾙ(P)...")
    choose_file(p, p.window("開く"), a)
    p.answer(text(4307, "a.zvd"), "OK")
    v.wait_address(RIGHT, b)


def recent_items(p, v):
    """The names of the items of ﾌｧｲﾙ ▸ 最近使ったﾌｧｲﾙ, the menu closed again."""
    popup = p.open_menu(v.window, "ﾌｧｲﾙ(F)")
    item = popup.get("menu item", "最近使ったﾌｧｲﾙ", showing=True)
    p.click(item)
    sub = wait_for(lambda: p._open_popup(item), "the menu 最近使ったﾌｧｲﾙ to open")
    names = [n.name for n in sub.children() if n.role == "menu item" and n.showing]
    p.close_menu(sub)
    p.close_menu(popup)
    return names


@journey("recent_files_listed_newest_first_and_opened")
def recent_files_listed_newest_first_and_opened(j):
    w = j.world
    w.make_data_folders()
    a = w.document("a.zvd", folder=w.data_folder(), files=A_FILES)
    copy = os.path.join(w.data_folder(), "copy.zvd")
    p = j.start()
    v = MainView(p)
    # One document opened, another saved: both listed, the newest first.
    v.press("ﾌｧｲﾙ左")
    choose_file(p, p.window("開く"), a)
    v.wait_present(LEFT, A_FILES)
    v.menu("ﾌｧｲﾙ(F)", "名前を付けて保存(A)...")
    choose_file(p, p.window(text(4303)), copy)
    v.wait_address(LEFT, copy)
    listed = ["1 " + copy, "2 " + a]
    if recent_items(p, v) != listed:
        raise JourneyFailure("最近使ったﾌｧｲﾙ lists %r, expected %r" % (recent_items(p, v), listed))
    # The desktop's list has both too.
    xbel = os.path.join(w.share, "recently-used.xbel")
    with open(xbel, encoding="utf-8") as f:
        desktop = f.read()
    for path in (a, copy):
        if 'href="file://%s"' % path not in desktop:
            raise JourneyFailure("recently-used.xbel lacks %s:\n%s" % (path, desktop))
    # Choosing one opens it into the active pane.
    v.click_row(RIGHT, 1)
    v.menu("ﾌｧｲﾙ(F)", "最近使ったﾌｧｲﾙ", "2 " + a)
    v.wait_address(RIGHT, a)
    v.wait_present(RIGHT, A_FILES)
    # A document gone since gives the not-found message and leaves the list.
    os.remove(copy)
    v.menu("ﾌｧｲﾙ(F)", "最近使ったﾌｧｲﾙ", "2 " + copy)
    p.answer(text(206, copy), "OK")
    if recent_items(p, v) != ["1 " + a]:
        raise JourneyFailure("after the missing file 最近使ったﾌｧｲﾙ lists %r" % recent_items(p, v))
