"""The real nubo, started on the journey's desktop, and what a user does with its windows."""
import os
import signal
import subprocess

from . import tree
from .failure import JourneyFailure
from .tree import wait_for
from .world import text

ASAN_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "asan.supp")
MAIN_TITLE = text(166)  # the application title: the main window's title


class Program:
    def __init__(self, world, desktop, keys, out_dir, name="nubo", env=None):
        self.world = world
        self.env = dict(env or {})  # what differs from the world's environment
        self.desktop = desktop
        self.keys = keys
        self.out_dir = out_dir
        self.log_name = name
        self.proc = None
        self.app = None
        self.stopped = False

    @staticmethod
    def slowness():
        return tree.slowness

    def environment(self):
        env = self.world.environment()
        env.update(self.desktop.environment())
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1", "QT_QPA_PLATFORM": "xcb"})
        env.update(self.env)
        if env.get("ASAN_OPTIONS"):
            # The sanitizer build keeps every option its preset gives, plus one suppression for the X
            # keyboard library (see asan.supp).
            env["ASAN_OPTIONS"] += ":suppressions=" + ASAN_SUPPRESSIONS
        return env

    def start(self, *args, splash=False, wait_main=True):
        """Starts nubo (by default without the splash) and waits for its main window."""
        argv = [os.path.join(self.world.bin_dir, "nubo")]
        if not splash:
            argv.append("--no-splash")
        argv += list(args)
        self.stdout = open(os.path.join(self.out_dir, self.log_name + ".out"), "wb")
        self.stderr_path = os.path.join(self.out_dir, self.log_name + ".err")
        self.proc = subprocess.Popen(argv, env=self.environment(), cwd=self.world.home, stdout=self.stdout,
                                     stderr=open(self.stderr_path, "wb"))
        self.app = wait_for(lambda: self._application(), "nubo on the accessibility bus", timeout=30)
        if wait_main:
            self.main_window(timeout=30)
        return self

    def _application(self):
        self.check_alive()
        app = tree.application(self.proc.pid)
        return app if app is not None and app.children() else None

    def check_alive(self):
        if self.proc is not None and not self.stopped and self.proc.poll() is not None:
            with open(self.stderr_path, errors="replace") as f:
                err = f.read()[-3000:]
            raise JourneyFailure("nubo ended (exit code %s)\n%s" % (self.proc.returncode, err))

    # --- windows -------------------------------------------------------------------------------------

    def windows(self):
        self.check_alive()
        return tree.windows(self.app)

    def window(self, title, timeout=10.0):
        """Waits for a window of the program with exactly this title."""
        return wait_for(lambda: next((w for w in self.windows() if w.name == title), None),
                        lambda: "a window titled %r (open: %r)" % (title, [w.name for w in self.windows()]), timeout)

    def window_gone(self, window, timeout=10.0):
        wait_for(window.gone, lambda: "%r to close" % window, timeout)

    def main_window(self, timeout=10.0):
        return self.window(MAIN_TITLE, timeout)

    def message_box(self, message, timeout=10.0):
        """Waits for a message box that shows this text and returns it."""
        def find():
            for w in self.windows():
                if w.role in ("alert", "dialog") and w.find(pred=lambda n: n.role == "label" and n.text() == message):
                    return w
            return None
        return wait_for(find, lambda: "a message saying %r (open: %r)" % (message, self.describe_windows()), timeout)

    def find_alert(self):
        """The open message box, or None."""
        return next((w for w in self.windows() if w.role == "alert"), None)

    def wait_alert(self, timeout=10.0):
        """Waits for any message box and returns it."""
        return wait_for(self.find_alert,
                        lambda: "a message box (open: %r)" % (self.describe_windows(),), timeout)

    def dismiss_alert(self, allowed=None, timeout=10.0):
        """Waits for a message box, checks that it says one of the allowed texts, clicks OK and returns
        the text it showed."""
        box = self.wait_alert(timeout)
        shown = "\n".join(n.text() for n in box.find_all(role="label") if n.text())
        if allowed is not None and shown not in allowed:
            raise JourneyFailure("the message says %r, expected one of %r" % (shown, allowed))
        self.press(box, "OK")
        self.window_gone(box)
        return shown

    def describe_windows(self):
        out = []
        for w in self.windows():
            labels = [n.text() for n in w.find_all(role="label")][:4]
            out.append((w.role, w.name, labels))
        return out

    def no_message_box(self):
        """Fails when a question or message is open."""
        boxes = [w for w in self.windows() if w.role == "alert"]
        if boxes:
            raise JourneyFailure("unexpected message: %r" % self.describe_windows())

    def xid(self, window):
        """The X window of an accessible window, found by its title and place."""
        x, y, w, h = window.extents()
        def find():
            for xid in self.keys.window_ids(self.proc.pid):
                if self.keys.window_name(xid) == window.name:
                    gx, gy, gw, gh = self.keys.window_geometry(xid)
                    if (gw, gh) == (w, h):
                        return xid
            return None
        return wait_for(find, "the X window of %r" % window)

    def focus(self, window):
        """Gives the window the keyboard focus unless it has it (a needless focus change is an event
        of its own that the program reacts to)."""
        if window.has_state("active"):
            return
        self.keys.focus(self.xid(window))
        wait_for(lambda: window.has_state("active"), "%r to become active" % window)

    # --- input ---------------------------------------------------------------------------------------

    def top_window(self, node):
        """The top-level window that holds an object (an open menu counts as a window of its own)."""
        while node is not None and node.role != "popup menu":
            parent = node.parent()
            if parent is None or parent.role == "application":
                return node
            node = parent
        return node

    def click(self, node, button=1, modifiers=(), activate=True):
        """Clicks the middle of an object on the screen. Its window is given the focus first, as a
        window manager does when a modal window above it closes; with activate=False the click itself
        activates the window, as it does on a desktop without one."""
        x, y = wait_for(lambda: node.showing and node.center(), "%r to be on the screen" % node)
        window = self.top_window(node) if activate else None
        if window is not None and window.role != "popup menu":
            self.focus(window)
        self.keys.click(x, y, button, modifiers)

    def press(self, window, label):
        """Clicks the button with this text in a window."""
        self.click(window.get("push button", label))

    def answer(self, message, button):
        """Waits for a message box with this text and clicks one of its buttons."""
        box = self.message_box(message)
        self.press(box, button)
        self.window_gone(box)

    def open_menu(self, window, name):
        """Opens a menu of the window's menu bar with the mouse; returns the open menu."""
        item = window.get("menu bar").get("menu item", name)
        self.click(item)
        return wait_for(lambda: self._open_popup(item), "the menu %s to open" % name)

    def close_menu(self, popup):
        self.keys.key("Escape")
        wait_for(lambda: not popup.showing, "the menu to close")

    def menu(self, window, *path):
        """Opens a menu of the window's menu bar with the mouse and clicks down the path of items."""
        popup = self.open_menu(window, path[0])
        for depth, name in enumerate(path[1:], 2):
            item = popup.get("menu item", name, showing=True)
            if not item.enabled:
                raise JourneyFailure("the menu item %s is disabled" % name)
            self.click(item)
            if depth < len(path):
                popup = wait_for(lambda: self._open_popup(item), "the menu %s to open" % name)

    @staticmethod
    def _open_popup(item):
        for child in item.children():
            if child.role == "popup menu" and child.showing:
                return child
        return None

    def type_text(self, window, text):
        self.focus(window)
        self.keys.type(text, tree.slowness)

    def type_into(self, field, text, tries=3):
        """Clicks an edit field, empties it and types text until it shows exactly that. A character
        that the keyboard lacks is typed through a key mapped to it for the moment, and the program
        can read that key before it has read the new keyboard map, losing the character: then the
        text is typed again."""
        for attempt in range(tries):
            self.click(field)
            self.keys.key("ctrl+a", "BackSpace")
            self.keys.type(text, tree.slowness)
            try:
                wait_for(lambda: field.text() == text, "", 3)
                return
            except JourneyFailure:
                if text.isascii() or attempt == tries - 1:
                    raise JourneyFailure("typing %r into %r gave %r" % (text, field, field.text()))

    def key(self, window, *keys):
        self.focus(window)
        self.keys.key(*keys)

    # --- end -----------------------------------------------------------------------------------------

    def wait_ended(self, timeout=15.0):
        """Waits for the program to end by itself (after 終了, or after its last message was answered);
        returns its exit code."""
        try:
            self.proc.wait(timeout=timeout * self.slowness())
        except subprocess.TimeoutExpired:
            raise JourneyFailure("nubo did not end by itself")
        self.stopped = True
        return self.proc.returncode

    def stop(self):
        """Ends the program (after checking that it did not end by itself)."""
        if self.proc is None or self.stopped:
            return
        self.check_alive()
        self.stopped = True
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def settle(program, window):
    """Waits until the program has handled every input sent so far: input is handled in order, so once
    a menu opened by a later click is on the screen, everything before it is done. The menu is then
    closed again with Escape. Closing a menu gives the focus back to the window's focused control, an
    event of its own: use this only where that does not matter."""
    program.close_menu(program.open_menu(window, "表示(V)"))
