"""What another program puts on the clipboard: xclip owns the clipboard and serves one file's bytes."""
import subprocess

from .failure import JourneyFailure
from .tree import wait_for


class ClipboardOwner:
    def __init__(self, env, path, mime):
        self.proc = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", mime, "-i", path],
                                     env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: self._offers(env, mime), "the clipboard to offer %s" % mime)

    @staticmethod
    def _offers(env, mime):
        out = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"], env=env,
                             capture_output=True, timeout=10).stdout.decode(errors="replace")
        return mime in out.split()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)

    def check(self):
        if self.proc.poll() is not None:
            raise JourneyFailure("xclip ended with %s" % self.proc.returncode)
