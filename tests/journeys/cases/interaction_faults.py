"""What goes wrong when the program is used by pointer, menu and keyboard as a user does, rather than
by calling its handlers."""
import os

from journeylib.dialogs import choose_file, choose_type, file_name_field, folder_of
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.program import MAIN_TITLE, settle
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import KIND_ADDRESS, text

A_FILES = {1: "あ一", 2: "あ二", 3: "あ三"}
ADDRESS = ["１００－０００１", "東京都千代田区", "", "ゼンコール", "", "山田　太郎", ""]


def _start_with_a(j, files=A_FILES, **entries):
    """Starts nubo on a.zvd, which holds these files (and other entries), and waits for the left pane."""
    a = j.world.document("a.zvd", files=files, **entries)
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, files or {})
    return a, p, v


@journey("delete_chosen_from_edit_menu")
def delete_chosen_from_edit_menu(j):
    _, p, v = _start_with_a(j)
    v.select_rows(LEFT, 2)
    v.menu("編集(E)", "削除(D)")
    p.answer(text(4205), "はい")
    v.wait_present(LEFT, {1: "あ一", 3: "あ三"})


@journey("copy_and_cut_chosen_from_edit_menu")
def copy_and_cut_chosen_from_edit_menu(j):
    _, p, v = _start_with_a(j)
    v.select_rows(LEFT, 1)
    v.menu("編集(E)", "ｺﾋﾟｰ(O)")
    v.click_row(RIGHT, 1)
    v.key("ctrl+v")
    p.answer(text(217, text(4208), "１"), "はい")
    v.wait_present(RIGHT, {1: "あ一"})
    v.select_rows(LEFT, 2)
    v.menu("編集(E)", "切り取り(C)")
    v.click_row(RIGHT, 2)
    v.key("ctrl+v")
    p.answer(text(219, text(4208), "２"), "はい")
    v.wait_present(RIGHT, {1: "あ一", 2: "あ二"})
    v.wait_present(LEFT, {1: "あ一", 3: "あ三"})


@journey("address_box_click_keeps_selection")
def address_box_click_keeps_selection(j):
    _, p, v = _start_with_a(j)
    v.select_rows(LEFT, 1, 2)
    p.click(v.window.get("text", LEFT + "アドレス"))
    v.wait_selected(LEFT, [1, 2])
    v.key("Delete")
    p.answer(text(4205), "はい")
    v.wait_present(LEFT, {3: "あ三"})


@journey("paste_button_keeps_pasted_selection")
def paste_button_keeps_pasted_selection(j):
    _, p, v = _start_with_a(j)
    v.select_rows(LEFT, 1)
    v.key("ctrl+c")
    v.select_rows(RIGHT, 3)
    v.press("貼り付け")
    p.answer(text(217, text(4208), "３"), "はい")
    v.wait_present(RIGHT, {3: "あ一"})
    # The main window comes back to the front, as a window manager brings it back when the question
    # above it closes; the pasted row stays selected.
    p.focus(v.window)
    v.wait_selected(RIGHT, [3])


@journey("row_click_after_transfer_selects_it")
def row_click_after_transfer_selects_it(j):
    _, p, v = _start_with_a(j)
    v.select_rows(LEFT, 1)
    v.press("転送")
    p.answer(text(4203), "はい")
    v.wait_present(RIGHT, {1: "あ一"})
    # One click on a row of the other list selects it, and Delete then deletes it. The question has
    # closed and nothing gave the main window back the focus: the click itself does.
    v.click_row(RIGHT, 1, activate=False)
    v.wait_selected(RIGHT, [1])
    v.key("Delete")
    p.answer(text(4205), "はい")
    v.wait_present(RIGHT, {})


@journey("address_list_saved_with_chosen_type")
def address_list_saved_with_chosen_type(j):
    w = j.world
    _, p, v = _start_with_a(j, files=None, addresses={1: ADDRESS})
    v.kind("あて名")
    v.click_row(LEFT, 1)
    v.menu("ﾌｧｲﾙ(F)", "あて名ﾃﾞｰﾀ保存...")
    dialog = p.window("あて名ﾃﾞｰﾀ保存")
    field = file_name_field(dialog)
    choose_type(p, dialog, "CSVﾌｧｲﾙ (*.csv)")
    wait_for(lambda: field.text() == "Address1.csv",
             lambda: "the name to become Address1.csv for the CSV type (shows %r)" % field.text(), 3)
    p.focus(dialog)
    p.keys.key("Return")
    p.window_gone(dialog)
    settle(p, v.window)
    folder = w.data_folder("Adrsdata")
    saved = sorted(os.listdir(folder))
    if saved != ["Address1.csv"]:
        raise JourneyFailure("the address folder holds %r, expected Address1.csv" % saved)
    with open(os.path.join(folder, "Address1.csv"), "rb") as f:
        line = f.read().decode("cp932").splitlines()[0]
    if line.split(",")[5] != "山田　太郎":
        raise JourneyFailure("Address1.csv starts with %r" % line)


@journey("kind_button_pressed_by_screen_reader")
def kind_button_pressed_by_screen_reader(j):
    w = j.world
    a, p, v = _start_with_a(j, addresses={1: ADDRESS})
    expected = w.slots(a, KIND_ADDRESS)
    button = v.window.get("radio button", "あて名")
    button.do_action("Toggle")
    wait_for(lambda: button.checked, "the あて名 button to be checked")
    v.wait_present(LEFT, expected, timeout=3)


@journey("splash_swallows_the_key_that_ends_it")
def splash_swallows_the_key_that_ends_it(j):
    p = j.start(splash=True, wait_main=False)
    splash = wait_for(lambda: p.app.find(role="filler", name=MAIN_TITLE, max_depth=1, showing=True),
                      "the splash window")
    main = p.main_window()
    # Ctrl+S on the untitled left pane would ask for a name; while the splash is shown it only ends it.
    p.focus(main)
    if splash.gone():
        raise RuntimeError("the splash went by itself before the key could be pressed")
    p.keys.key("ctrl+s")
    wait_for(splash.gone, "the splash to go")
    try:
        settle(p, main)
    except JourneyFailure:
        pass
    if any(win.name == text(4303) for win in p.windows()):
        raise JourneyFailure("the key that ended the splash reached the program: %r opened" % text(4303))


@journey("first_save_makes_the_data_folder")
def first_save_makes_the_data_folder(j):
    w = j.world
    p = j.start(data_folders=False)
    v = MainView(p)
    untitled = v.address(LEFT)
    v.key("ctrl+s")
    dialog = p.window(text(4303))
    shown = folder_of(dialog)
    if shown != w.data_folder():
        p.press(dialog, "キャンセル")
        raise JourneyFailure("the save dialog starts in %r, not in the data folder %r" % (shown, w.data_folder()))
    p.keys.key("Return")
    p.window_gone(dialog)
    settle(p, v.window)
    if not os.path.isfile(untitled):
        raise JourneyFailure("%s was not saved" % untitled)


@journey("same_file_in_both_panes_by_identity")
def same_file_in_both_panes_by_identity(j):
    w = j.world
    a, p, v = _start_with_a(j)
    # Another file whose name differs only in case may be opened beside it.
    other = w.document("A.zvd", files={1: "大きいＡ"})
    v.press("ﾌｧｲﾙ右")
    choose_file(p, p.window("開く"), other)
    wait_for(lambda: v.present(RIGHT) == {1: "大きいＡ"} or p.find_alert(), "A.zvd to open on the right")
    if p.find_alert():
        raise JourneyFailure("A.zvd, another file than a.zvd, was refused: %r" % p.describe_windows())
    # The same file under another name is refused.
    link = os.path.join(w.files, "link.zvd")
    os.symlink(a, link)
    v.press("ﾌｧｲﾙ右")
    choose_file(p, p.window("開く"), link)
    try:
        p.answer(text(4307, "link.zvd"), "OK")
    except JourneyFailure:
        raise JourneyFailure("a.zvd, open on the left, was opened on the right through link.zvd")
    v.wait_present(RIGHT, {1: "大きいＡ"}, timeout=3)


MENUS = {
    "ﾌｧｲﾙ(F)": ["新規作成(N)", "開く(O)", "上書き保存(S)", "名前を付けて保存(A)...", "あて名ﾃﾞｰﾀ読み込み...",
               "あて名ﾃﾞｰﾀ保存...", "名前ﾃﾞｰﾀ読み込み...", "名前ﾃﾞｰﾀ保存...", "本体の選択(S)...", "複数の本体へ転送(M)...",
               "本体データの復元(R)...", "最近使ったﾌｧｲﾙ", "終了(X)"],
    "編集(E)": ["元に戻す(U)", "やり直し(R)", "ｺﾋﾟｰ(O)", "切り取り(C)", "貼り付け(P)", "データの編集(E)...", "全転送...", "全て選択(A)", "削除(D)"],
    "表示(V)": ["ﾂｰﾙ ﾊﾞｰ(T)", "最新の情報に更新"],
}


@journey("menu_items_named_by_their_text")
def menu_items_named_by_their_text(j):
    p = j.start()
    v = MainView(p)
    wrong = []
    for menu, items in MENUS.items():
        popup = p.open_menu(v.window, menu)
        names = [n.name for n in popup.children() if n.role == "menu item"]
        p.close_menu(popup)
        if names != items:
            wrong.append((menu, names))
    if wrong:
        raise JourneyFailure("menu items are named %r" % wrong)
