"""Real input through the X server (XTest, by xdotool): pointer moves, clicks and keys."""
import subprocess

from .failure import JourneyFailure


class Input:
    def __init__(self, env):
        self.env = env
        # Where this journey last put the pointer (nothing else moves it). It starts in a corner, so
        # that no move waits for a pointer that is already where it should go.
        self._run("mousemove", "0", "0")
        self._at = (0, 0)

    def _run(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, timeout=30)
        if result.returncode != 0:
            raise JourneyFailure("xdotool %s failed: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
        return result.stdout.decode(errors="replace")

    def pointer(self):
        out = self._run("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def _move_args(self, x, y):
        # --sync waits for the pointer to arrive; it would wait for ever when it is there already.
        if self._at == (x, y):
            return []
        self._at = (x, y)
        return ["mousemove", "--sync", str(x), str(y)]

    def move(self, x, y):
        args = self._move_args(x, y)
        if args:
            self._run(*args)

    def click(self, x, y, button=1, modifiers=()):
        """One xdotool run: move, modifiers down, click, modifiers up."""
        args = self._move_args(x, y)
        for m in modifiers:
            args += ["keydown", m]
        args += ["click", str(button)]
        for m in reversed(modifiers):
            args += ["keyup", m]
        self._run(*args)

    def double_click(self, x, y):
        self._run(*self._move_args(x, y), "click", "--repeat", "2", "--delay", "40", "1")

    def drag(self, start, end, steps=6):
        args = self._move_args(*start) + ["mousedown", "1"]
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            args += self._move_args(x, y)
        self._run(*args, "mouseup", "1")

    def button_down(self, x, y):
        """Moves to x, y and holds button 1 down."""
        self._run(*self._move_args(x, y), "mousedown", "1")

    def move_held(self, start, end, steps=8):
        """Moves the pointer from start to end in steps, a button held since start."""
        args = []
        for i in range(1, steps + 1):
            args += self._move_args(start[0] + (end[0] - start[0]) * i // steps,
                                    start[1] + (end[1] - start[1]) * i // steps)
        if args:
            self._run(*args)

    def button_up(self):
        self._run("mouseup", "1")

    def key_down(self, key):
        """Holds a key down (a modifier during a drag) until key_up."""
        self._run("keydown", key)

    def key_up(self, key):
        self._run("keyup", key)

    def key(self, *keys):
        """Presses keys one after the other, each a chord such as ctrl+s."""
        self._run("key", "--clearmodifiers", *keys)

    def type(self, text, slowness=1.0):
        """Types text. A character that the keyboard lacks is typed through a key that xdotool maps
        to it for the moment; the program must read the key before the map is put back, so such
        text is typed slowly."""
        delay = 12 if text.isascii() else int(150 * slowness)
        self._run("type", "--delay", str(delay), "--", text)

    def focus(self, xid):
        """Gives an X window the keyboard focus (there is no window manager to do it)."""
        self._run("windowfocus", "--sync", str(xid))

    def window_ids(self, pid):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=self.env,
                             capture_output=True, timeout=30).stdout.decode()
        return [int(line) for line in out.split()]

    def window_name(self, xid):
        result = subprocess.run(["xdotool", "getwindowname", str(xid)], env=self.env, capture_output=True,
                                timeout=30)
        return result.stdout.decode("utf-8", errors="replace").rstrip("\n")

    def window_geometry(self, xid):
        out = self._run("getwindowgeometry", "--shell", str(xid))
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
