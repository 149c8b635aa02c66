"""The main window as a user sees it: the two panes with their lists and address boxes, the kind
buttons, the buttons between the panes, the menus and the toolbar."""
from .failure import JourneyFailure
from .tree import Node, wait_for
from .world import CAPACITY

LEFT, RIGHT = "左", "右"
KIND_BUTTONS = ["ファイル", "あて名", "名前", "外字"]


def parse_row(name):
    """(slot, present, caption) of a list row such as '*01 text'."""
    if len(name) < 3 or not name[1:3].isdigit():
        # A row that went away between two questions of a poll: the list was filled again meanwhile,
        # as it is at the end of every printer batch while the program goes on answering.
        raise RuntimeError("a list row without a slot number: %r" % name)
    present = name.startswith("*")
    number = int(name[1:3])
    return (number or 100), present, name[4:]


class MainView:
    def __init__(self, program):
        self.p = program
        self.window = program.main_window()
        self._lists = {}

    # --- the panes ---------------------------------------------------------------------------------

    def list(self, side):
        if side not in self._lists:
            self._lists[side] = self.window.get("list", side + "リスト")
        return self._lists[side]

    def rows(self, side):
        """The rows of a pane's list (it holds nothing else)."""
        return self.list(side).children()

    def row(self, side, slot):
        acc = self.list(side).acc
        if slot > acc.get_child_count():
            raise JourneyFailure("the %s list has no row %d" % (side, slot))
        return Node(acc.get_child_at_index(slot - 1))

    def present(self, side):
        """{slot: caption} of the present entries that the list shows."""
        out = {}
        for r in self.rows(side):
            slot, present, caption = parse_row(r.name)
            if present:
                out[slot] = caption
        return out

    def selected(self, side):
        return [parse_row(r.name)[0] for r in self.rows(side) if r.selected]

    def wait_selected(self, side, expected, timeout=3.0):
        """Waits until exactly these rows are selected; fails naming the rows that are."""
        try:
            wait_for(lambda: self.selected(side) == expected, "", timeout)
        except JourneyFailure:
            raise JourneyFailure("the %s list has rows %r selected, expected %r"
                                 % (side, self.selected(side), expected))

    def address(self, side):
        return self.window.get("text", side + "アドレス").text()

    def click_row(self, side, slot, modifiers=(), activate=True):
        self.p.click(self.row(side, slot), modifiers=modifiers, activate=activate)

    def select_rows(self, side, first, last=None):
        """Clicks the first row and shift-clicks the last one, as a user selects a range."""
        self.click_row(side, first)
        if last is not None and last != first:
            self.click_row(side, last, modifiers=("shift",))
        want = list(range(first, (last or first) + 1))
        wait_for(lambda: self.selected(side) == want,
                 "rows %r of the %s list to be selected (selected: %r)" % (want, side, self.selected(side)), 5)

    def wait_present(self, side, expected, timeout=10.0):
        """Waits until the list shows exactly these present slots ({slot: caption} or a list of slots)."""
        def matches():
            shown = self.present(side)
            return list(shown) == list(expected) if isinstance(expected, list) else shown == expected
        try:
            wait_for(matches, "the %s list to show %r" % (side, expected), timeout)
        except JourneyFailure:
            raise JourneyFailure("the %s list shows %r, expected %r" % (side, self.present(side), expected))

    def wait_address(self, side, expected, timeout=10.0):
        try:
            return wait_for(lambda: self.address(side) == expected, "the %s address %r" % (side, expected), timeout)
        except JourneyFailure:
            raise JourneyFailure("the %s address box shows %r, expected %r" % (side, self.address(side), expected))

    # --- buttons, menus, toolbar -------------------------------------------------------------------

    def button(self, label):
        return self.window.get("push button", label)

    def press(self, label):
        self.p.click(self.button(label))

    def kind(self, label):
        """Clicks a kind button and waits until the lists show that kind."""
        button = self.window.get("radio button", label)
        self.p.click(button)
        wait_for(lambda: button.checked, "the kind button %s to be checked" % label)
        rows = CAPACITY[KIND_BUTTONS.index(label)]
        wait_for(lambda: len(self.rows(LEFT)) == rows, "the lists to show %d rows" % rows)

    def menu(self, *path):
        self.p.menu(self.window, *path)

    def menu_item_enabled(self, menu, item):
        """Opens a menu with the mouse, reads whether an item is enabled, and closes the menu again."""
        popup = self.p.open_menu(self.window, menu)
        enabled = popup.get("menu item", item).enabled
        self.p.close_menu(popup)
        return enabled

    def tool(self, label):
        self.p.click(self.window.get("tool bar").get("push button", label))

    def key(self, *keys):
        self.p.key(self.window, *keys)
