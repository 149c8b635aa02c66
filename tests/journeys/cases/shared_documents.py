"""Documents that other programs save too: a save never overwrites their changes unasked."""
import os
import subprocess

from journeylib.dialogs import choose_file
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, MainView
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import KIND_FILE, text

OURS = {1: "あ一", 2: "あ二", 3: "あ三"}
THEIRS = {1: "他一", 2: "他二", 3: "他三", 4: "他四", 5: "他五"}


class OtherWindow:
    """A window of another program (the stand-in file manager) that takes the focus from NUBO's, as a
    click into another program's window would, and gives it back."""

    def __init__(self, j, p):
        self.p = p
        self.proc = subprocess.Popen([os.path.join(j.world.bin_dir, "nubo-drag-source"), "1100", "900",
                                      j.world.files], env=p.environment(), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.xid = wait_for(lambda: (p.keys.window_ids(self.proc.pid) or [None])[0], "the other window",
                            timeout=20)

    def take_focus(self, window):
        self.p.keys.focus(self.xid)
        wait_for(lambda: not window.has_state("active"), "%r to lose the focus" % window)

    def close(self):
        self.proc.kill()
        self.proc.wait()


def delete_row(p, v, row, left):
    """Deletes one entry of the left pane with the Delete key and waits until the pane shows left."""
    v.select_rows(LEFT, row)
    v.key("Delete")
    p.answer(text(4205), "はい")
    v.wait_present(LEFT, left)


def save_asks_nothing(p, v, w, path, expected):
    """Ctrl+S saves without a question: path then holds expected."""
    v.key("ctrl+s")
    settle(p, v.window)
    p.no_message_box()
    if w.slots(path, KIND_FILE) != expected:
        raise JourneyFailure("Ctrl+S left %s holding %r" % (os.path.basename(path), w.slots(path, KIND_FILE)))


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


@journey("save_over_a_document_another_program_saved")
def save_over_a_document_another_program_saved(j):
    w = j.world
    a = w.document("a.zvd", files=OURS)
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, OURS)
    delete_row(p, v, 3, {1: "あ一", 2: "あ二"})
    # Another program saves a.zvd meanwhile, the safe way: a new file renamed over it.
    os.replace(w.document("theirs.zvd", files=THEIRS), a)
    theirs = read_bytes(a)
    question = text(5450, "a.zvd")
    # ｷｬﾝｾﾙ and Escape leave their save as it is, byte for byte.
    v.key("ctrl+s")
    p.answer(question, "ｷｬﾝｾﾙ")
    settle(p, v.window)
    if read_bytes(a) != theirs:
        raise JourneyFailure("ｷｬﾝｾﾙ changed a.zvd: it holds %r" % w.slots(a, KIND_FILE))
    v.key("ctrl+s")
    box = p.message_box(question)
    p.key(box, "Escape")
    p.window_gone(box)
    settle(p, v.window)
    if read_bytes(a) != theirs:
        raise JourneyFailure("Escape changed a.zvd: it holds %r" % w.slots(a, KIND_FILE))
    # 上書き writes the pane's entries.
    v.menu("ﾌｧｲﾙ(F)", "上書き保存(S)")
    p.answer(question, "上書き")
    settle(p, v.window)
    if w.slots(a, KIND_FILE) != {1: "あ一", 2: "あ二"}:
        raise JourneyFailure("上書き left a.zvd holding %r" % w.slots(a, KIND_FILE))
    # The file the program wrote itself is no change: the next save asks nothing.
    delete_row(p, v, 2, {1: "あ一"})
    save_asks_nothing(p, v, w, a, {1: "あ一"})


@journey("unmodified_document_read_again_when_the_window_is_active_again")
def unmodified_document_read_again_when_the_window_is_active_again(j):
    w = j.world
    a = w.document("a.zvd", files=OURS)
    p = j.start(a)
    v = MainView(p)
    v.wait_present(LEFT, OURS)
    other = OtherWindow(j, p)
    try:
        # The user works in another program, which saves a.zvd, and comes back to NUBO.
        other.take_focus(v.window)
        w.write_document(a, files=THEIRS)
        p.focus(v.window)
        v.wait_present(LEFT, THEIRS)
        v.window.get("label", pred=lambda n: n.text() == text(5454, "a.zvd"))
        p.no_message_box()
        # The pane holds the file as it now is: a change saved with Ctrl+S asks nothing.
        delete_row(p, v, 5, {k: THEIRS[k] for k in (1, 2, 3, 4)})
        save_asks_nothing(p, v, w, a, {k: THEIRS[k] for k in (1, 2, 3, 4)})
    finally:
        other.close()


@journey("document_locked_by_another_pc_opened_read_only")
def document_locked_by_another_pc_opened_read_only(j):
    w = j.world
    w.make_data_folders()
    a = w.document("a.zvd", folder=w.data_folder(), files=OURS)
    lock_a = os.path.join(w.data_folder(), ".~lock.a.zvd#")
    theirs = "user=tanaka\nhost=pc-2\npid=4242\ntime=2027-01-03 09:15\n"
    with open(lock_a, "w") as f:
        f.write(theirs)
    original = read_bytes(a)
    p = j.start()
    v = MainView(p)
    v.press("ﾌｧｲﾙ左")
    choose_file(p, p.window("開く"), a)
    p.answer(text(5456, "a.zvd", "tanaka", "pc-2", "2027-01-03 09:15"), "読み取り専用で開く")
    v.wait_present(LEFT, OURS)
    # A change is saved only under another name: Ctrl+S asks for one, and a.zvd itself is refused.
    delete_row(p, v, 3, {1: "あ一", 2: "あ二"})
    v.key("ctrl+s")
    choose_file(p, p.window(text(4303)), a)
    p.answer(text(5459, "a.zvd"), "OK")
    settle(p, v.window)
    if read_bytes(a) != original:
        raise JourneyFailure("a.zvd, open read-only, was saved over: it holds %r" % w.slots(a, KIND_FILE))
    b = os.path.join(w.data_folder(), "b.zvd")
    v.key("ctrl+s")
    choose_file(p, p.window(text(4303)), b)
    v.wait_address(LEFT, b)
    if w.slots(b, KIND_FILE) != {1: "あ一", 2: "あ二"}:
        raise JourneyFailure("b.zvd holds %r" % w.slots(b, KIND_FILE))
    # The other PC's lock is left as it was; the copy is locked by NUBO until it ends.
    lock_b = os.path.join(w.data_folder(), ".~lock.b.zvd#")
    with open(lock_a) as f:
        if f.read() != theirs:
            raise JourneyFailure("the other PC's lock of a.zvd was changed")
    if not os.path.exists(lock_b):
        raise JourneyFailure("b.zvd, open in NUBO, has no lock")
    v.menu("ﾌｧｲﾙ(F)", "終了(X)")
    p.wait_ended()
    if os.path.exists(lock_b):
        raise JourneyFailure("the lock of b.zvd is still there after NUBO ended")


@journey("started_with_a_document_another_pc_has_open")
def started_with_a_document_another_pc_has_open(j):
    w = j.world
    a = w.document("a.zvd", files=OURS)
    lock = os.path.join(os.path.dirname(a), ".~lock.a.zvd#")
    with open(lock, "w") as f:
        f.write("user=tanaka\nhost=pc-2\npid=4242\ntime=2027-01-03 09:15\n")
    p = j.start(a)
    v = MainView(p)
    # 開く: the document opens for changes; the other PC's lock is theirs and stays as it is, also
    # after NUBO saved and ended, so that a third person is still told.
    theirs = "user=tanaka\nhost=pc-2\npid=4242\ntime=2027-01-03 09:15\n"
    p.answer(text(5456, "a.zvd", "tanaka", "pc-2", "2027-01-03 09:15"), "開く")
    v.wait_present(LEFT, OURS)
    delete_row(p, v, 3, {1: "あ一", 2: "あ二"})
    save_asks_nothing(p, v, w, a, {1: "あ一", 2: "あ二"})
    v.menu("ﾌｧｲﾙ(F)", "終了(X)")
    p.wait_ended()
    with open(lock) as f:
        held = f.read()
    if held != theirs:
        raise JourneyFailure("the other PC's lock of a.zvd became %r" % held)
