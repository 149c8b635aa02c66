"""Copy, cut, paste, select all and delete between the panes: keys, buttons, toolbar and menu."""
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.runner import journey
from journeylib.world import text

A_FILES = {1: "あ一", 2: "あ二", 3: "あ三"}


@journey("copy_and_paste_each_way")
def copy_and_paste_each_way(j):
    a = j.world.document("a.zvd", files=A_FILES)
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, A_FILES)
    right = text(4208)
    # Keys.
    v.select_rows(LEFT, 1)
    v.key("ctrl+c")
    v.click_row(RIGHT, 1)
    v.key("ctrl+v")
    p.answer(text(217, right, "１"), "はい")
    v.wait_present(RIGHT, {1: "あ一"})
    # The buttons between the panes.
    v.select_rows(LEFT, 2)
    v.press("コピー")
    v.click_row(RIGHT, 2)
    v.press("貼り付け")
    p.answer(text(217, right, "２"), "はい")
    v.wait_present(RIGHT, {1: "あ一", 2: "あ二"})
    # The menu's paste, several rows at once.
    v.select_rows(LEFT, 2, 3)
    v.key("ctrl+c")
    v.click_row(RIGHT, 5)
    v.menu("編集(E)", "貼り付け(P)")
    p.answer(text(218, right, "５"), "はい")
    v.wait_present(RIGHT, {1: "あ一", 2: "あ二", 5: "あ二", 6: "あ三"})
    v.wait_present(LEFT, A_FILES)


@journey("cut_select_all_and_delete_each_way")
def cut_select_all_and_delete_each_way(j):
    a = j.world.document("a.zvd", files=A_FILES)
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, A_FILES)
    # The toolbar's cut, then a paste on the other side moves the entry.
    v.select_rows(LEFT, 1)
    v.tool("切り取り")
    v.click_row(RIGHT, 4)
    v.key("ctrl+v")
    p.answer(text(219, text(4208), "４"), "はい")
    v.wait_present(RIGHT, {4: "あ一"})
    v.wait_present(LEFT, {2: "あ二", 3: "あ三"})
    # Ctrl+X and Ctrl+V on the same side.
    v.select_rows(LEFT, 2)
    v.key("ctrl+x")
    v.click_row(LEFT, 7)
    v.key("ctrl+v")
    p.answer(text(219, text(4209), "７"), "はい")
    v.wait_present(LEFT, {3: "あ三", 7: "あ二"})
    # Select all with Ctrl+A and delete with the Delete key.
    v.key("ctrl+a")
    v.wait_selected(LEFT, list(range(1, 101)))
    v.key("Delete")
    p.answer(text(4205), "はい")
    v.wait_present(LEFT, {})
    # The menu's select all and the toolbar's delete on the right.
    v.click_row(RIGHT, 1)
    v.menu("編集(E)", "全て選択(A)")
    v.tool("削除")
    p.answer(text(4205), "はい")
    v.wait_present(RIGHT, {})
