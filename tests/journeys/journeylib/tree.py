"""What a screen reader sees of the program: its accessibility tree over AT-SPI.

Nothing is cached on this side (every question goes to the program), so a read is always the
program's state at that moment. Waiting is always for a condition, with a timeout.
"""
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from .failure import JourneyFailure  # noqa: E402



def connect():
    """Joins the accessibility bus of the desktop that DBUS_SESSION_BUS_ADDRESS names; once per process."""
    Atspi.init()
    Atspi.get_desktop(0).set_cache_mask(Atspi.Cache.NONE)


# Roles of the rows of lists, trees and tables, and of the objects that hold them.
ITEM_ROLES = {"list item", "table cell", "tree item", "table row", "table column header"}
ITEM_HOLDERS = {"list", "tree", "table", "tree table"}
# Roles of the windows a user sees at the top of the program.
WINDOW_ROLES = {"frame", "dialog", "window", "alert", "file chooser"}
POLL = 0.05

# How much slower this build runs; waits are stretched by it (the sanitizer build is slow).
slowness = 1.0


def wait_for(condition, what, timeout=10.0):
    """Polls condition() until it returns something true and returns that; fails after timeout.
    what describes the condition: a text, or a function giving it (asked only on failure)."""
    deadline = time.monotonic() + timeout * slowness
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except (gi.repository.GLib.Error, RuntimeError) as e:  # an object that went away meanwhile
            last_error = e
        if time.monotonic() > deadline:
            detail = " (last error: %s)" % last_error if last_error else ""
            if callable(what):
                try:
                    what = what()
                except Exception as e:  # noqa: BLE001 - the description must not hide the failure
                    what = "<%s>" % e
            raise JourneyFailure("timed out waiting for %s%s" % (what, detail))
        time.sleep(POLL)


def clean(name):
    """The text of a menu item without a shortcut that follows a tab."""
    return (name or "").split("\t")[0]


class Node:
    """One accessible object."""

    def __init__(self, acc):
        self.acc = acc

    def __repr__(self):
        try:
            return "<%s %r>" % (self.role, self.name)
        except gi.repository.GLib.Error:
            return "<gone>"

    def gone(self):
        """True once the object is no longer on the screen (closed, hidden or destroyed)."""
        try:
            states = self.acc.get_state_set()
            return states.contains(Atspi.StateType.DEFUNCT) or not states.contains(Atspi.StateType.SHOWING)
        except gi.repository.GLib.Error:
            return True

    def __eq__(self, other):
        return isinstance(other, Node) and self.acc == other.acc

    @property
    def name(self):
        return self.acc.get_name() or ""

    @property
    def role(self):
        return self.acc.get_role_name()

    @property
    def description(self):
        return self.acc.get_description() or ""

    def children(self):
        out = []
        for i in range(self.acc.get_child_count()):
            child = self.acc.get_child_at_index(i)
            if child is not None:
                out.append(Node(child))
        return out

    def parent(self):
        p = self.acc.get_parent()
        return Node(p) if p is not None else None

    def states(self):
        states = self.acc.get_state_set()
        return {Atspi.StateType(s).value_nick for s in states.get_states()}

    def has_state(self, state):
        return self.acc.get_state_set().contains(getattr(Atspi.StateType, state.upper()))

    @property
    def showing(self):
        return self.has_state("showing")

    @property
    def enabled(self):
        return self.has_state("enabled")

    @property
    def checked(self):
        return self.has_state("checked")

    @property
    def selected(self):
        return self.has_state("selected")

    def extents(self):
        e = self.acc.get_extents(Atspi.CoordType.SCREEN)
        return e.x, e.y, e.width, e.height

    def center(self):
        x, y, w, h = self.extents()
        if w <= 0 or h <= 0:
            raise JourneyFailure("%r has no place on the screen" % self)
        return x + w // 2, y + h // 2

    def text(self):
        """The text of an edit or label (its text interface), else its name."""
        t = self.acc.get_text_iface()
        if t is None:
            return self.name
        return t.get_text(0, t.get_character_count())

    def value(self):
        v = self.acc.get_value_iface()
        return v.get_current_value() if v is not None else None

    def actions(self):
        a = self.acc.get_action_iface()
        if a is None:
            return []
        return [a.get_action_name(i) for i in range(a.get_n_actions())]

    def do_action(self, name):
        """Runs a named action the way a screen reader does."""
        a = self.acc.get_action_iface()
        names = self.actions()
        if name not in names:
            raise JourneyFailure("%r has no action %r (has %r)" % (self, name, names))
        a.do_action(names.index(name))

    def key_binding(self, name):
        a = self.acc.get_action_iface()
        if a is None or name not in self.actions():
            return ""
        return a.get_key_binding(self.actions().index(name)) or ""

    def walk(self, max_depth=30, skip_hidden_menus=True, skip_items=False):
        """Every descendant, depth first. skip_items leaves out the rows of lists, trees and tables
        (a pane list has a hundred), which makes a search for anything else quick."""
        stack = [(self, 0)]
        while stack:
            node, depth = stack.pop()
            yield node
            if depth >= max_depth:
                continue
            if node is not self:
                role = node.role
                if skip_hidden_menus and role == "popup menu" and not node.showing:
                    continue
                if skip_items and role in ITEM_HOLDERS:
                    continue
            kids = node.children()
            stack.extend((k, depth + 1) for k in reversed(kids))

    def find_all(self, role=None, name=None, pred=None, showing=None, **walk):
        if role is not None and role not in ITEM_ROLES:
            walk.setdefault("skip_items", True)
        out = []
        for n in self.walk(**walk):
            if role is not None and n.role != role:
                continue
            if name is not None and clean(n.name) != name:
                continue
            if showing is not None and n.showing != showing:
                continue
            if pred is not None and not pred(n):
                continue
            out.append(n)
        return out

    def find(self, role=None, name=None, pred=None, showing=None, **walk):
        found = self.find_all(role, name, pred, showing, **walk)
        return found[0] if found else None

    def get(self, role=None, name=None, pred=None, showing=None, timeout=10.0):
        """Waits until such a descendant exists and returns it."""
        what = "%s %r in %r" % (role or "object", name, self)
        return wait_for(lambda: self.find(role, name, pred, showing), what, timeout)

    def dump(self, out, depth=0, max_depth=40):
        try:
            x, y, w, h = self.extents()
            states = sorted(self.states() & {"showing", "focused", "selected", "checked", "enabled", "active"})
            line = "%s%s %r (%d,%d %dx%d) %s" % ("  " * depth, self.role, self.name, x, y, w, h, " ".join(states))
            if self.acc.get_text_iface() is not None and self.role in ("text", "label", "entry"):
                line += " text=%r" % self.text()
            out.write(line + "\n")
        except Exception as e:  # noqa: BLE001 - a dump must not fail on one bad node
            out.write("%s<unreadable: %s>\n" % ("  " * depth, e))
            return
        if depth >= max_depth:
            return
        for child in self.children():
            child.dump(out, depth + 1, max_depth)


def application(pid):
    """The accessible application of a process, or None."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        try:
            if app.get_process_id() == pid:
                return Node(app)
        except gi.repository.GLib.Error:
            continue
    return None


def windows(app):
    """The program's windows that are on the screen."""
    return [w for w in app.children() if w.role in WINDOW_ROLES and w.showing]
