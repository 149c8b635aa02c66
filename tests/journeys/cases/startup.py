"""Starting the program: the splash, a damaged document on the command line, a second start, and the
same on a Wayland compositor."""
import subprocess
import os

from journeylib.desktop import WaylandDesktop
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.program import MAIN_TITLE
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import KIND_FILE, Printer, text


def _splash(p):
    return p.app.find(role="filler", name=MAIN_TITLE, max_depth=1, showing=True)


@journey("start_with_splash")
def start_with_splash(j):
    p = j.start(splash=True, wait_main=False)
    splash = wait_for(lambda: _splash(p), "the splash window")
    v = MainView(p)
    # A click on the main window while the splash is shown only ends the splash.
    name_kind = v.window.get("radio button", "名前")
    if splash.gone():
        raise RuntimeError("the splash went by itself before the click")
    p.click(name_kind)
    wait_for(splash.gone, "the splash to go")
    p.click(v.window.get("radio button", "あて名"))
    wait_for(lambda: v.window.get("radio button", "あて名").checked, "the あて名 kind after the splash")
    if name_kind.checked:
        raise JourneyFailure("the click that ended the splash chose the 名前 kind")
    # The splash of a later start goes by itself.
    p.stop()
    p2 = j.start(splash=True, wait_main=False)
    splash = wait_for(lambda: _splash(p2), "the splash window of the second start")
    wait_for(splash.gone, "the splash to go by itself", timeout=6)


@journey("start_with_damaged_document")
def start_with_damaged_document(j):
    bad = j.world.damaged_document("bad.zvd")
    p = j.start(bad, splash=True, wait_main=False)
    p.answer(text(159), "OK")
    v = MainView(p)
    if _splash(p):
        raise JourneyFailure("the splash is shown after the file error")
    v.wait_present(LEFT, {})


@journey("start_with_a_relative_path")
def start_with_a_relative_path(j):
    # A document named relative to the folder the program was started in, as a shell passes it.
    a = j.world.document("a.zvd", files={1: "あ一", 3: "あ三"})
    p = j.start(os.path.relpath(a, j.world.home))
    MainView(p).wait_present(LEFT, {1: "あ一", 3: "あ三"})


@journey("second_start_brings_the_first_back")
def second_start_brings_the_first_back(j):
    a = j.world.document("a.zvd", files={1: "あ一"})
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, {1: "あ一"})
    second = subprocess.run([os.path.join(j.world.bin_dir, "nubo"), "--no-splash"], env=p.environment(),
                            capture_output=True, timeout=60 * p.slowness())
    if second.returncode != 0:
        raise JourneyFailure("the second start ended with %d: %s" % (second.returncode, second.stderr[-2000:]))
    frames = [w for w in p.windows() if w.name == MAIN_TITLE]
    if len(frames) != 1:
        raise JourneyFailure("%d main windows after the second start" % len(frames))
    wait_for(lambda: v.window.has_state("active"), "the first window to come to the front")
    v.wait_present(LEFT, {1: "あ一"})


@journey("second_start_hands_over_its_document")
def second_start_hands_over_its_document(j):
    w = j.world
    a = w.document("a.zvd", files={1: "あ一", 2: "あ二"})
    w.document("other.zvd", files={5: "他五"})
    third = w.document("third.zvd", files={7: "三七"})
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    v.select_rows(LEFT, 1)
    v.key("Delete")
    p.answer(text(4205), "はい")
    v.wait_present(LEFT, {2: "あ二"})

    def second_start(name):
        # Started in the documents' folder with a relative name, as a file manager may do.
        run = subprocess.run([os.path.join(w.bin_dir, "nubo"), "--no-splash", name], env=p.environment(),
                             cwd=w.files, capture_output=True, timeout=60 * p.slowness())
        if run.returncode != 0:
            raise JourneyFailure("nubo %s ended with %d: %s" % (name, run.returncode, run.stderr[-2000:]))

    # The running copy opens the document through the usual open: its unsaved change is asked about.
    second_start("other.zvd")
    question = p.message_box(text(4301))
    # While that question is open, a further start's document waits for it.
    second_start("third.zvd")
    if v.address(LEFT) != a:
        raise JourneyFailure("the left pane changed to %r behind the open question" % v.address(LEFT))
    p.press(question, "いいえ")
    p.window_gone(question)
    # Then both open one after the other (other.zvd has no changes to ask about); the last one stays.
    v.wait_address(LEFT, third)
    v.wait_present(LEFT, {7: "三七"})
    if w.slots(a, KIND_FILE) != {1: "あ一", 2: "あ二"}:
        raise JourneyFailure("a.zvd changed although the change was not to be saved")
    frames = [win for win in p.windows() if win.name == MAIN_TITLE]
    if len(frames) != 1:
        raise JourneyFailure("%d main windows after the second starts" % len(frames))


@journey("start_in_another_session_keeps_its_document")
def start_in_another_session_keeps_its_document(j):
    # The same user logged in twice: a second session has a runtime folder of its own but shares the
    # temporary folder, and so the lock of the copy that runs in the first session.
    w = j.world
    a = w.document("a.zvd", files={1: "あ一"})
    other = w.document("other.zvd", files={5: "他五"})
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, {1: "あ一"})
    session = os.path.join(w.root, "runtime-2")
    os.makedirs(session, mode=0o700)
    try:
        second = j.start(other, wait_main=False, env={"XDG_RUNTIME_DIR": session})
    except JourneyFailure as ended:
        # Ending without a word is right only when the running copy took the document.
        j.programs[-1].stopped = True
        wait_for(lambda: v.address(LEFT) == other,
                 "the running copy to show the document of the start that ended without a word (%s)" % ended)
        v.wait_present(LEFT, {5: "他五"})
        return
    second.answer(text(211), "OK")
    if second.wait_ended() != 0:
        raise JourneyFailure("the second start ended with %d" % second.proc.returncode)
    if v.address(LEFT) != a:
        raise JourneyFailure("the running copy shows %r after the second start said it was not handed over"
                             % v.address(LEFT))


@journey("wayland_splash_and_second_start")
def wayland_splash_and_second_start(j):
    # On Wayland the compositor, not the program, places windows: the splash is shown inside the main
    # window, in its middle, and a second start hands over its document with the activation token the
    # desktop gave it. (Headless Weston has no input and no activation protocol: that the window comes
    # to the front with the token is for a desktop that has one; here the token must not get in the
    # way of the hand-over.)
    wayland = WaylandDesktop(j.out_dir, j.world.runtime).start()
    j.cleanups.append(wayland.stop)
    w = j.world
    a = w.document("a.zvd", files={1: "あ一"})
    other = w.document("other.zvd", files={5: "他五"})
    p = j.start(a, splash=True, wait_main=False, env=wayland.environment())
    frame = p.main_window(timeout=30)
    splash = wait_for(lambda: frame.find(role="filler", name=MAIN_TITLE, showing=True),
                      lambda: "the splash inside the main window (windows: %r)" % [x.name for x in p.windows()],
                      timeout=5)
    fx, fy, fw, fh = frame.extents()
    sx, sy, sw, sh = splash.extents()
    if abs((sx + sw / 2) - (fx + fw / 2)) > 2 or abs((sy + sh / 2) - (fy + fh / 2)) > 2:
        raise JourneyFailure("the splash at %r is not in the middle of the main window at %r"
                             % ((sx, sy, sw, sh), (fx, fy, fw, fh)))
    wait_for(splash.gone, "the splash to go by itself", timeout=6)
    v = MainView(p)
    v.wait_present(LEFT, {1: "あ一"})

    env = dict(p.environment(), XDG_ACTIVATION_TOKEN="journey-token-1")
    second = subprocess.run([os.path.join(w.bin_dir, "nubo"), "--no-splash", other], env=env,
                            capture_output=True, timeout=60 * p.slowness())
    if second.returncode != 0:
        raise JourneyFailure("the second start ended with %d: %s" % (second.returncode, second.stderr[-2000:]))
    v.wait_address(LEFT, other)
    v.wait_present(LEFT, {5: "他五"})
    frames = [win for win in p.windows() if win.name == MAIN_TITLE]
    if len(frames) != 1:
        raise JourneyFailure("%d main windows after the second start" % len(frames))


@journey("try_without_a_printer_on_the_emulated_printer")
def try_without_a_printer_on_the_emulated_printer(j):
    w = j.world
    # Only a printer of another family: the missing-driver message names the emulated printer.
    w.write_spooler([Printer(w, "Office", "Some Laser Driver")])
    p = j.start(wait_main=False)
    p.answer(text(149) + "\n\n" + text(5550), "OK")
    if p.wait_ended() != 0:
        raise JourneyFailure("nubo ended with %d after the missing-driver message" % p.proc.returncode)
    # Started as the message says, with no spooler configured: the emulated printer is prepared in the
    # work folder and its sample entries are in the printer pane.
    p = j.start("--emulated", env={"NUBO_SPOOLER": ""})
    memory = os.path.join(w.share, "ZENKOR", "NUBO", "emulated", "printers", "ORBEL VX520.zvd")
    expected = w.slots(memory, KIND_FILE)
    if not expected:
        raise JourneyFailure("the emulated printer's memory holds no label files")
    v = MainView(p)
    v.press("本体")
    v.wait_present(RIGHT, expected)


def _aged(path, minutes=2):
    with open(path, "wb") as f:
        f.write(b"left")
    when = os.stat(path).st_mtime - 60 * minutes
    os.utime(path, (when, when))
    return path


@journey("start_removes_the_temporaries_killed_runs_left")
def start_removes_the_temporaries_killed_runs_left(j):
    import fcntl
    w = j.world
    uid = os.getuid()
    work = os.path.join(w.share, "ZENKOR", "NUBO")
    snapshots = os.path.join(work, "snapshots", w.printer.name)
    os.makedirs(snapshots, exist_ok=True)
    own = lambda folder, tail: os.path.join(folder, ".~nubo-%d-%s" % (uid, tail))
    # What killed saves, exports and printer batches leave, a few minutes old.
    left = [_aged(own(folder, "4194301-ab12cd")) for folder in (work, w.state, snapshots, w.tmp)]
    # These stay: one a live writer holds, a young one, files that only look like the program's, and
    # one of another user.
    held = _aged(own(w.tmp, "4194302-held00"))
    holder = open(held, "r+b")
    fcntl.lockf(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
    young = own(work, "4194303-young0")
    with open(young, "wb") as f:
        f.write(b"young")
    stay = [held, young, _aged(os.path.join(w.tmp, "~Gxab12cd")), _aged(os.path.join(work, ".~nubo-abcdefgh")),
            _aged(os.path.join(snapshots, ".~lock.1.zvd#")), _aged(own(w.state, "1-ab12cd.zvd"))]
    if uid == 0:
        other = _aged(os.path.join(w.tmp, ".~nubo-0-1-other0"))
        os.chown(other, 65534, 65534)
        stay.append(other)
    p = j.start()
    MainView(p)
    gone = [path for path in left if os.path.exists(path)]
    if gone:
        raise JourneyFailure("the start left %r" % gone)
    lost = [path for path in stay if not os.path.exists(path)]
    if lost:
        raise JourneyFailure("the start removed %r" % lost)
    holder.close()
