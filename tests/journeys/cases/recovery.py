"""Unsaved work kept while the program runs and offered back when it ended without a save."""
import glob
import os
import signal
import subprocess

from journeylib.dialogs import choose_file, confirm_import
from journeylib.failure import JourneyFailure
from journeylib.glypheditor import GlyphEditor
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import KIND_ADDRESS, KIND_FILE, KIND_GLYPH, text

A_FILES = {1: "あ一", 2: "あ二", 3: "あ三"}
TITLE = text(5651)


def recovery_folder(w):
    return os.path.join(w.share, "ZENKOR", "NUBO", "recovery")


def records(w):
    return sorted(glob.glob(os.path.join(recovery_folder(w), "*.rec")))


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def delete_third_file(p):
    """Deletes the third of A_FILES in the left pane (answering the question); returns the view."""
    v = MainView(p)
    v.wait_present(LEFT, A_FILES)
    v.select_rows(LEFT, 3)
    v.key("Delete")
    p.answer(text(4205), "はい")
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    return v


def make_unsaved_work(j):
    """a.zvd in the left pane with its third entry deleted, a list read into the untitled right pane;
    returns the program, its view, a.zvd's path and its bytes."""
    w = j.world
    a = w.document("a.zvd", files=A_FILES)
    source = os.path.join(w.files, "in.csv")
    with open(source, "wb") as f:
        f.write("100-0001,東京都千代田区,,,,山田 太郎,\r\n".encode("cp932"))
    p = j.start(a)
    v = delete_third_file(p)
    v.kind("あて名")
    v.click_row(RIGHT, 1)
    v.menu("ﾌｧｲﾙ(F)", "あて名ﾃﾞｰﾀ読み込み...")
    choose_file(p, p.window("あて名ﾃﾞｰﾀ読み込み"), source)
    confirm_import(p)
    v.wait_present(RIGHT, {1: "東京都千代田区"})
    return p, v, a, read_bytes(a)


def end_abruptly(j, how):
    """Makes the unsaved work and ends the program: SIGKILL once both panes were kept, or SIGTERM at
    once (the program keeps the work itself before it ends)."""
    p, v, a, before = make_unsaved_work(j)
    if how == signal.SIGKILL:
        wait_for(lambda: len(records(j.world)) == 2, "both panes to be kept", timeout=15)
        p.proc.kill()
        p.proc.wait()
    else:
        p.proc.send_signal(signal.SIGTERM)
        p.wait_ended()
    p.stopped = True
    if len(records(j.world)) != 2:
        raise JourneyFailure("after the end %d records are kept, not 2" % len(records(j.world)))
    return a, before


def recovery_dialog(j, *args):
    p = j.start(*args, wait_main=False)
    return p, p.window(TITLE, timeout=30)


def answer_recovery(j, button, *args):
    """Starts the program (with args), answers the recovery question with button and waits for the main
    window; returns the program and its view."""
    p, d = recovery_dialog(j, *args)
    p.press(d, button)
    p.window_gone(d)
    v = MainView(p)
    p.main_window(timeout=30)
    return p, v


def rows_of(dialog):
    listing = dialog.get(None, text(5665))
    cells = [c.name for c in listing.find_all(role="table cell")]
    return [cells[i:i + 4] for i in range(0, len(cells), 4)]


def restore_and_save(j, how):
    w = j.world
    a, before = end_abruptly(j, how)
    p, d = recovery_dialog(j)
    rows = rows_of(d)
    panes = sorted(r[1] for r in rows)
    if len(rows) != 2 or panes != sorted([text(5657), text(5658)]) or "a.zvd" not in [r[0] for r in rows]:
        raise JourneyFailure("the recovery question lists %r" % rows)
    p.press(d, text(5660))
    p.window_gone(d)
    v = MainView(p)
    p.main_window(timeout=30)
    v.kind("ファイル")
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    v.kind("あて名")
    v.wait_present(RIGHT, {1: "東京都千代田区"})
    if read_bytes(a) != before:
        raise JourneyFailure("the restore changed a.zvd on disk")
    if v.address(LEFT) != a:
        raise JourneyFailure("the left pane carries %r, not a.zvd" % v.address(LEFT))
    # The restored panes are modified: Ctrl+S writes the left one to a.zvd, the right one asks a name.
    v.click_row(LEFT, 1)
    v.key("ctrl+s")
    settle(p, v.window)
    p.no_message_box()
    if w.slots(a, KIND_FILE) != {1: "あ一", 2: "あ二"}:
        raise JourneyFailure("Ctrl+S left a.zvd holding %r" % w.slots(a, KIND_FILE))
    out = os.path.join(w.files, "right.zvd")
    v.click_row(RIGHT, 1)
    v.key("ctrl+s")
    choose_file(p, p.window(text(4303)), out)
    settle(p, v.window)
    if w.slots(out, KIND_ADDRESS) != {1: "東京都千代田区"}:
        raise JourneyFailure("the right pane saved %r" % (w.slots(out, KIND_ADDRESS) if os.path.exists(out) else None))
    # Saved: nothing is kept any more, and a normal end leaves the folder empty.
    wait_for(lambda: records(w) == [], "the records to go once both panes are saved")
    v.menu("ﾌｧｲﾙ(F)", "終了(X)")
    p.wait_ended()
    left = os.listdir(recovery_folder(w))
    if left:
        raise JourneyFailure("a normal end left %r in the recovery folder" % left)


@journey("unsaved_work_back_after_a_kill")
def unsaved_work_back_after_a_kill(j):
    restore_and_save(j, signal.SIGKILL)


@journey("unsaved_work_back_after_sigterm")
def unsaved_work_back_after_sigterm(j):
    restore_and_save(j, signal.SIGTERM)


@journey("unsaved_work_kept_for_later_then_discarded")
def unsaved_work_kept_for_later_then_discarded(j):
    w = j.world
    a, before = end_abruptly(j, signal.SIGKILL)
    # あとで: the document given on the command line opens after the question, the records stay.
    p, v = answer_recovery(j, text(5662), a)
    v.kind("ファイル")
    v.wait_present(LEFT, A_FILES)
    v.menu("ﾌｧｲﾙ(F)", "終了(X)")
    p.wait_ended()
    if len(records(w)) != 2:
        raise JourneyFailure("あとで kept %d records, not 2" % len(records(w)))
    # 破棄, answered はい: the records go, and the next start asks nothing.
    p, d = recovery_dialog(j)
    p.press(d, text(5661))
    p.answer(text(5664), "はい")
    p.window_gone(d)
    p.main_window(timeout=30)
    if records(w) or os.listdir(recovery_folder(w)):
        raise JourneyFailure("破棄 left %r" % os.listdir(recovery_folder(w)))
    if read_bytes(a) != before:
        raise JourneyFailure("破棄 changed a.zvd")


@journey("damaged_recovery_record")
def damaged_recovery_record(j):
    w = j.world
    end_abruptly(j, signal.SIGKILL)
    damaged = next(r for r in records(w) if r.endswith("-left.rec"))
    with open(damaged, "r+b") as f:
        f.truncate(30)
    p, d = recovery_dialog(j)
    rows = rows_of(d)
    marked = [r for r in rows if r[3] == text(5659)]
    if len(rows) != 2 or len(marked) != 1:
        raise JourneyFailure("the recovery question lists %r" % rows)
    # Only the damaged row chosen: 復元 says it cannot be restored and loads nothing.
    p.click(d.get("table cell", marked[0][0]))
    p.press(d, text(5660))
    p.answer(text(5663), "OK")
    # Both chosen: the sound one is restored, the damaged one stays for another start.
    p.click(d.get("table cell", marked[0][0]))
    p.key(d, "ctrl+a")
    p.press(d, text(5660))
    p.window_gone(d)
    v = MainView(p)
    p.main_window(timeout=30)
    v.kind("あて名")
    v.wait_present(RIGHT, {1: "東京都千代田区"})
    v.wait_present(LEFT, {})
    if damaged not in records(w):
        raise JourneyFailure("the damaged record went: %r" % records(w))


@journey("restored_work_of_a_document_changed_since")
def restored_work_of_a_document_changed_since(j):
    w = j.world
    a, _ = end_abruptly(j, signal.SIGKILL)
    # Another program saves a.zvd before the next start: the restored work does not overwrite it unasked.
    os.replace(w.document("theirs.zvd", files={7: "他七"}), a)
    theirs = read_bytes(a)
    p, v = answer_recovery(j, text(5660))
    v.kind("ファイル")
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    v.click_row(LEFT, 1)
    v.key("ctrl+s")
    p.answer(text(5450, "a.zvd"), "ｷｬﾝｾﾙ")
    settle(p, v.window)
    if read_bytes(a) != theirs:
        raise JourneyFailure("the restored work was saved over a.zvd that another program changed")


@journey("restored_work_kept_when_its_document_is_named_again")
def restored_work_kept_when_its_document_is_named_again(j):
    # Started again with the document whose work was just restored: the restored pane is not replaced
    # by the file on disk and nothing asks to throw the work away.
    a, before = end_abruptly(j, signal.SIGTERM)
    p, v = answer_recovery(j, text(5660), a)
    v.kind("ファイル")
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    settle(p, v.window)
    p.no_message_box()
    if v.address(LEFT) != a:
        raise JourneyFailure("the left pane carries %r, not a.zvd" % v.address(LEFT))
    if read_bytes(a) != before:
        raise JourneyFailure("a.zvd changed on disk")


def glyph_drawing_back(j, how):
    """A pane with an unsaved deletion, and a dot drawn in the glyph editor open on its first slot; the
    program ends by a signal while the editor is open (SIGKILL once the drawing was kept, SIGTERM at
    once). The next start brings back both: the deletion and the drawing, the drawing a change of its
    own; the document on disk stays as it was."""
    w = j.world
    a = w.document("a.zvd", glyphs={2: "はーと", 3: "ほし"})
    before = read_bytes(a)
    p = j.start(a)
    v = MainView(p)
    v.kind("外字")
    v.wait_present(LEFT, {2: "はーと", 3: "ほし"})
    v.select_rows(LEFT, 3)
    v.key("Delete")
    p.answer(text(4205), "はい")
    v.wait_present(LEFT, {2: "はーと"})
    v.click_row(LEFT, 1)
    v.press("外字編集")
    g = GlyphEditor(p)
    g.draw_dot(0.5, 0.5)

    def drawings():
        """The kept records that name a drawing."""
        return [r for r in records(w) if b"\nglyph-slot=" in read_bytes(r)]

    if how == signal.SIGKILL:
        wait_for(drawings, "the drawing to be kept", timeout=15)
        p.proc.kill()
        p.proc.wait()
    else:
        wait_for(lambda: g.menu_item_enabled("編集(E)", "元に戻す(U)"), "the dot to be drawn")
        p.proc.send_signal(signal.SIGTERM)
        p.wait_ended()
    p.stopped = True
    if len(drawings()) != 1:
        raise JourneyFailure("after the end %r are kept" % os.listdir(recovery_folder(w)))

    p, d = recovery_dialog(j)
    rows = rows_of(d)
    if len(rows) != 1 or rows[0][0] != "a.zvd" or rows[0][1] != text(5657) or rows[0][3] != text(5750):
        raise JourneyFailure("the recovery question lists %r" % rows)
    p.press(d, text(5660))
    p.window_gone(d)
    v = MainView(p)
    p.main_window(timeout=30)
    v.kind("外字")
    v.wait_present(LEFT, {1: "", 2: "はーと"})
    if read_bytes(a) != before:
        raise JourneyFailure("the restore changed a.zvd on disk")
    # The drawing is one step: 元に戻す takes it away and leaves the deletion, やり直し brings it back.
    v.click_row(LEFT, 2)
    v.key("ctrl+z")
    v.wait_present(LEFT, {2: "はーと"})
    v.key("ctrl+y")
    v.wait_present(LEFT, {1: "", 2: "はーと"})
    v.key("ctrl+s")
    settle(p, v.window)
    p.no_message_box()
    rows = w.tool("glyph", a, "--slot", "1", "--size", "16").split()
    if w.slots(a, KIND_GLYPH) != {1: "", 2: "はーと"} or "#" not in "".join(rows):
        raise JourneyFailure("Ctrl+S left a.zvd holding %r, slot 1:\n%s" % (w.slots(a, KIND_GLYPH), "\n".join(rows)))


@journey("glyph_drawing_back_after_a_kill")
def glyph_drawing_back_after_a_kill(j):
    glyph_drawing_back(j, signal.SIGKILL)


@journey("glyph_drawing_back_after_sigterm")
def glyph_drawing_back_after_sigterm(j):
    glyph_drawing_back(j, signal.SIGTERM)


def second_start(j, p, path):
    run = subprocess.run([os.path.join(j.world.bin_dir, "nubo"), "--no-splash", path], env=p.environment(),
                         capture_output=True, timeout=60 * p.slowness())
    if run.returncode != 0:
        raise JourneyFailure("nubo %s ended with %d: %s" % (path, run.returncode, run.stderr[-2000:]))


def restored_panes_intact(j, v, a):
    v.kind("ファイル")
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    if v.address(LEFT) != a:
        raise JourneyFailure("the left pane carries %r, not a.zvd" % v.address(LEFT))
    if len(records(j.world)) != 2:
        raise JourneyFailure("%d records are kept, not 2" % len(records(j.world)))


@journey("arriving_document_leaves_restored_work_alone")
def arriving_document_leaves_restored_work_alone(j):
    # Both panes restored: a document on the command line, and one handed over by a later start, are
    # not opened (no save question that could throw the work away), and the user is told which.
    w = j.world
    a, _ = end_abruptly(j, signal.SIGKILL)
    b = w.document("b.zvd", files={5: "他五"})
    p, d = recovery_dialog(j, b)
    p.press(d, text(5660))
    p.window_gone(d)
    p.answer(text(5760, "b.zvd"), "OK")
    v = MainView(p)
    p.main_window(timeout=30)
    restored_panes_intact(j, v, a)
    second_start(j, p, b)
    p.answer(text(5760, "b.zvd"), "OK")
    restored_panes_intact(j, v, a)
    v.kind("あて名")
    v.wait_present(RIGHT, {1: "東京都千代田区"})
    p.stop()
    # Only the left pane restored: the handed-over document opens in the right pane.
    p, d = recovery_dialog(j)
    right = [r for r in rows_of(d) if r[1] == text(5658)][0]
    p.click(d.get("table cell", right[0]))
    p.press(d, text(5661))
    p.answer(text(5664), "はい")
    p.press(d, text(5660))
    p.window_gone(d)
    v = MainView(p)
    p.main_window(timeout=30)
    v.kind("ファイル")
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    second_start(j, p, b)
    v.wait_address(RIGHT, b)
    v.wait_present(RIGHT, {5: "他五"})
    settle(p, v.window)
    p.no_message_box()
    if v.address(LEFT) != a:
        raise JourneyFailure("the left pane carries %r, not a.zvd" % v.address(LEFT))


@journey("restored_work_of_a_document_gone_since")
def restored_work_of_a_document_gone_since(j):
    # After the restore the original's folder is moved, then a folder stands at its path, then the
    # path is free: each Ctrl+S says what it finds, no folder is made, and the last one saves there.
    w = j.world
    a, _ = end_abruptly(j, signal.SIGKILL)
    p, v = answer_recovery(j, text(5660))
    v.kind("ファイル")
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    folder = os.path.dirname(a)
    os.rename(folder, folder + "-moved")
    v.click_row(LEFT, 1)
    v.key("ctrl+s")
    p.answer(text(5762, "a.zvd"), "いいえ")
    if os.path.exists(folder):
        raise JourneyFailure("Ctrl+S made the folder %s again" % folder)
    os.mkdir(folder)
    os.mkdir(a)
    v.key("ctrl+s")
    p.answer(text(5763, "a.zvd"), "いいえ")
    os.rmdir(a)
    v.key("ctrl+s")
    p.answer(text(5761, "a.zvd"), text(5764))
    settle(p, v.window)
    p.no_message_box()
    if w.slots(a, KIND_FILE) != {1: "あ一", 2: "あ二"}:
        raise JourneyFailure("the save left a.zvd holding %r" % w.slots(a, KIND_FILE))


@journey("recovery_dialog_buttons_double_click_and_a_record_gone")
def recovery_dialog_buttons_double_click_and_a_record_gone(j):
    w = j.world
    end_abruptly(j, signal.SIGKILL)
    p, d = recovery_dialog(j)
    restore, discard = d.get("push button", text(5660)), d.get("push button", text(5661))
    # Every row starts chosen; with none chosen 復元 and 破棄 cannot be pressed.
    for row in rows_of(d):
        p.click(d.get("table cell", row[0]), modifiers=("ctrl",))
    wait_for(lambda: not restore.enabled and not discard.enabled, "復元 and 破棄 to be disabled")
    # The left record is discarded from the command line meanwhile; a double-click on its row tries to
    # restore that row alone and names the document that is no longer kept.
    left = next(r for r in records(w) if r.endswith("-left.rec"))
    w.tool("recovery", "discard", os.path.basename(left)[:-len(".rec")])
    cell = d.get("table cell", "a.zvd")
    x, y = wait_for(lambda: cell.showing and cell.center(), "the a.zvd row")
    p.focus(d)
    p.keys.double_click(x, y)
    p.answer(text(5767, "a.zvd"), "OK")
    p.window_gone(d)
    v = MainView(p)
    p.main_window(timeout=30)
    v.kind("あて名")
    v.wait_present(RIGHT, {})
    if v.address(LEFT) == v.address(RIGHT):
        raise JourneyFailure("both panes are named %r" % v.address(LEFT))
    if len(records(w)) != 1:
        raise JourneyFailure("the right record did not stay: %r" % records(w))


@journey("older_work_for_the_same_pane_is_named_and_stays")
def older_work_for_the_same_pane_is_named_and_stays(j):
    # Two killed runs left work for the left pane: 復元 with every row chosen restores the newer one and
    # says that the older one was not restored; it stays for the next start.
    w = j.world
    a, _ = end_abruptly(j, signal.SIGKILL)
    p, _ = answer_recovery(j, text(5662), a)
    delete_third_file(p)
    wait_for(lambda: len(records(w)) == 3, "the second run's work to be kept", timeout=15)
    p.proc.kill()
    p.proc.wait()
    p.stopped = True
    older = [r for r in records(w) if r.endswith("-left.rec")]
    p, d = recovery_dialog(j)
    if len(rows_of(d)) != 3:
        raise JourneyFailure("the recovery question lists %r" % rows_of(d))
    p.press(d, text(5660))
    p.answer(text(5766, "a.zvd"), "OK")
    p.window_gone(d)
    v = MainView(p)
    p.main_window(timeout=30)
    v.kind("ファイル")
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    wait_for(lambda: len([r for r in older if r in records(w)]) == 1, "the older record alone to stay")
