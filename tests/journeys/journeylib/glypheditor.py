"""The glyph editor window: its sizes, canvas, tools and menus."""
from .tree import wait_for

TITLE = "外字編集"
SIZES = ["16x16", "24x24", "30x30", "32x32", "36x36", "40x40", "48x48"]
READING_TITLE = "読み入力画面"


class GlyphEditor:
    def __init__(self, program):
        self.p = program
        self.window = program.window(TITLE)

    def sizes(self):
        return self.window.get("list", "サイズ一覧")

    def size(self):
        """The size shown on the canvas, such as '24x24': the size list's current item (the list is
        disabled, so its selection is reported as the current item only)."""
        for item in self.sizes().children():
            if item.selected or item.has_state("focused"):
                return item.name
        return None

    def wait_size(self, name):
        wait_for(lambda: self.size() == name, lambda: "the size %s to be shown (shows %s)" % (name, self.size()))

    def canvas(self):
        return self.window.get(name="外字描画エリア")

    def canvas_point(self, fx, fy):
        """A point on the canvas, given as fractions of its width and height."""
        x, y, w, h = self.canvas().extents()
        return x + int(w * fx), y + int(h * fy)

    def draw_dot(self, fx=0.5, fy=0.5):
        self.p.keys.click(*self.canvas_point(fx, fy))

    def tool(self, name):
        button = self.window.get("tool bar").get("check box", name)
        self.p.click(button)
        wait_for(lambda: button.checked, "the tool %s to be chosen" % name)

    def next(self):
        self.p.press(self.window, "次へ")

    def walk_to_reading(self):
        """From the first size, shows every further size with 次へ, then presses 次へ once more and
        returns the reading dialog that it opens."""
        for size in SIZES[1:]:
            self.next()
            self.wait_size(size)
        self.next()
        return self.p.window(READING_TITLE)

    def back(self):
        self.p.press(self.window, "戻る")

    def menu(self, *path):
        self.p.menu(self.window, *path)

    def menu_item_enabled(self, menu, item):
        """Opens a menu with the mouse, reads whether an item is enabled, and closes the menu again."""
        popup = self.p.open_menu(self.window, menu)
        enabled = popup.get("menu item", item).enabled
        self.p.close_menu(popup)
        return enabled

    def close_from_menu(self):
        self.menu("ﾌｧｲﾙ(F)", "外字編集画面を閉じる(X)")

