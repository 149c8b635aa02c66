"""A private desktop for one journey: an X server and a D-Bus session of its own.

The X server is started with -noreset (otherwise it resets when its last client leaves and the
accessibility bus loses the program) and -fbdir, which keeps its screen in a file that a failing
journey turns into a screenshot. The D-Bus session carries the accessibility bus that the program and
the journey share; the services it starts (the accessibility bus and its registry) live in its process
group and end with it.
"""
import os
import select
import signal
import subprocess
import time

from . import xwd


class DesktopError(RuntimeError):
    pass


def _read_line(fd, timeout, what):
    """Reads one line from a pipe within the timeout."""
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0:
            raise DesktopError("%s did not start within %d s" % (what, timeout))
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        chunk = os.read(fd, 256)
        if not chunk:
            raise DesktopError("%s ended before it was ready" % what)
        data += chunk
    return data.decode().strip()


class Desktop:
    WIDTH, HEIGHT = 1280, 1024

    def __init__(self, folder, runtime_dir=None):
        self.folder = folder
        self.runtime_dir = runtime_dir  # where the bus's services put their sockets
        self.fbdir = os.path.join(folder, "screen")
        os.makedirs(self.fbdir, exist_ok=True)
        self.display = None
        self.bus_address = None
        self._xvfb = None
        self._bus = None

    def start(self):
        self._start_x()
        self._start_bus()
        return self

    def _start_x(self):
        read_end, write_end = os.pipe()
        try:
            self._xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "%dx%dx24" % (self.WIDTH, self.HEIGHT), "-noreset", "-nolisten", "tcp",
                 "-fbdir", self.fbdir],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                stderr=open(os.path.join(self.folder, "xvfb.log"), "wb"), start_new_session=True)
            os.close(write_end)
            write_end = None
            self.display = ":" + _read_line(read_end, 30, "Xvfb")
        finally:
            if write_end is not None:
                os.close(write_end)
            os.close(read_end)

    def _start_bus(self):
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        if self.runtime_dir:
            env["XDG_RUNTIME_DIR"] = self.runtime_dir
        read_end, write_end = os.pipe()
        try:
            self._bus = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--print-address=%d" % write_end],
                pass_fds=(write_end,), env=env, stdout=subprocess.DEVNULL,
                stderr=open(os.path.join(self.folder, "dbus.log"), "wb"), start_new_session=True)
            os.close(write_end)
            write_end = None
            self.bus_address = _read_line(read_end, 30, "dbus-daemon")
        finally:
            if write_end is not None:
                os.close(write_end)
            os.close(read_end)

    def environment(self):
        """What a program needs to live on this desktop."""
        return {"DISPLAY": self.display, "DBUS_SESSION_BUS_ADDRESS": self.bus_address}

    def screenshot(self, path):
        """Writes the whole screen as a PNG file."""
        xwd.convert_to_png(os.path.join(self.fbdir, "Xvfb_screen0"), path)
        return path

    def stop(self):
        # The bus first: its group holds the accessibility bus and registry it started.
        for proc in (self._bus, self._xvfb):
            if proc is None or proc.poll() is not None:
                continue
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()


class WaylandDesktop:
    """A Wayland compositor beside the X desktop: headless Weston, for a program started with the
    environment it gives. The program still uses the X desktop's D-Bus session, and with it the
    accessibility bus the journey reads; input cannot be sent to it (xdotool speaks only X)."""
    WIDTH, HEIGHT = Desktop.WIDTH, Desktop.HEIGHT

    def __init__(self, folder, runtime_dir):
        self.folder = folder
        self.runtime_dir = runtime_dir  # the compositor's socket goes here, where the program looks
        self.socket = "wayland-journey"
        self._weston = None

    def start(self, timeout=30):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir)
        env.pop("WAYLAND_DISPLAY", None)
        self._weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=" + self.socket, "--idle-time=0",
             "--width=%d" % self.WIDTH, "--height=%d" % self.HEIGHT],
            env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.folder, "weston.log"), "wb"),
            start_new_session=True)
        # Weston has no ready signal of its own: it is ready once its socket accepts connections.
        path = os.path.join(self.runtime_dir, self.socket)
        deadline = time.monotonic() + timeout
        while True:
            if self._weston.poll() is not None:
                raise DesktopError("weston ended before it was ready (see weston.log)")
            if os.path.exists(path) and _accepts(path):
                return self
            if time.monotonic() > deadline:
                raise DesktopError("weston did not start within %d s" % timeout)
            select.select([], [], [], 0.05)

    def environment(self):
        """What a Qt program needs to live on this compositor instead of the X server."""
        return {"WAYLAND_DISPLAY": self.socket, "XDG_RUNTIME_DIR": self.runtime_dir, "QT_QPA_PLATFORM": "wayland"}

    def stop(self):
        if self._weston is None or self._weston.poll() is not None:
            return
        try:
            os.killpg(self._weston.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self._weston.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self._weston.pid, signal.SIGKILL)
            self._weston.wait()


def _accepts(path):
    import socket
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(path)
        return True
    except OSError:
        return False
    finally:
        s.close()
