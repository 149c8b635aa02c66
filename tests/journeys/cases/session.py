"""A desktop logout under a real X session manager: the save questions come, はい saves the document and
the logout goes on, ｷｬﾝｾﾙ calls the logout off; the session can start the program again. The session's
end itself asks nothing: the unsaved work stays kept for the next start, and the program ends."""
import os
import shutil

from .printer import _start_slow_transfer
from .recovery import A_FILES, TITLE, delete_third_file, records, rows_of
from journeylib.failure import JourneyFailure
from journeylib.glypheditor import GlyphEditor
from journeylib.mainview import LEFT, MainView
from journeylib.runner import journey
from journeylib.session import SessionManager
from journeylib.tree import wait_for
from journeylib.world import KIND_FILE, text

SAVE_TO = 4302  # "%s への変更を保存しますか？"
DRAWING_LOST = 212  # "このまま終了すると、現在描画中の外字データは保存されません。…"


def logged_in(j, *args, **start):
    """nubo started under a session manager of its own; returns the manager, the client and the program."""
    sm = SessionManager(j.world.root)
    j.cleanups.append(sm.stop)
    p = j.start(*args, env=sm.environment(), **start)
    client = sm.wait_client()
    return sm, client, p


def told_how_to_restart(sm, client):
    # As a manager does after registering: the first save-yourself, which tells it how to restart.
    sm.checkpoint(client)
    wait_for(lambda: client.restart_command(), "the program to tell the session its restart command")


def logged_in_with_a_change(j):
    """nubo under the session manager with a.zvd open and its third entry deleted (not saved); returns
    the manager, the client, the program and a.zvd's path."""
    a = j.world.document("a.zvd", files=A_FILES)
    sm, client, p = logged_in(j, a)
    told_how_to_restart(sm, client)
    delete_third_file(p)
    return sm, client, p, a


def logged_in_drawing(j):
    """nubo under the session manager, the glyph editor open on a.zvd's first slot with a dot drawn
    and not stored; returns the manager, the client, the program, the editor and a.zvd's path."""
    a = j.world.document("a.zvd", glyphs={2: "はーと", 3: "ほし"})
    sm, client, p = logged_in(j, a)
    told_how_to_restart(sm, client)
    v = MainView(p)
    v.kind("外字")
    v.wait_present(LEFT, {2: "はーと", 3: "ほし"})
    v.click_row(LEFT, 1)
    v.press("外字編集")
    g = GlyphEditor(p)
    g.draw_dot(0.5, 0.5)
    wait_for(lambda: g.menu_item_enabled("編集(E)", "元に戻す(U)"), "the dot to be drawn")
    return sm, client, p, g, a


def ended_by_the_session(j, sm, client, p):
    """The manager's die came and the program ended by itself with code 0, asking nothing."""
    wait_event(client, ("die",), "the manager to end the session")
    try:
        code = p.wait_ended()
    except JourneyFailure:
        raise JourneyFailure("the program did not end with the session: %r" % p.describe_windows())
    if code != 0:
        raise JourneyFailure("the session's end ended the program with code %r" % code)


def one_interaction_cancelled(sm, client):
    """ｷｬﾝｾﾙ reached the manager in the one interaction the program asked for, as its cancel."""
    seen = sm.since_logout(client)
    if seen[:2] != [("interact_request",), ("interact_done", True)] or seen.count(("interact_request",)) != 1:
        raise JourneyFailure("ｷｬﾝｾﾙ reached the manager as %r" % seen)


def offered_back(j, what):
    """The next start offers the kept work back; returns the rows of the recovery question."""
    p = j.start(wait_main=False)
    rows = rows_of(p.window(TITLE, timeout=30))
    if len(rows) != 1 or rows[0][0] != "a.zvd":
        raise JourneyFailure("after %s the next start offers %r" % (what, rows))


def check_restart_command(client):
    restart = client.restart_command()
    if not restart or os.path.basename(restart[0]) != "nubo" or "-session" not in restart:
        raise JourneyFailure("the session would restart the program with %r" % restart)


def wait_event(client, event, what, timeout=20.0):
    wait_for(lambda: event in client.events, lambda: "%s (the manager saw %r)" % (what, client.events), timeout)


@journey("logout_asks_to_save_and_yes_saves")
def logout_asks_to_save_and_yes_saves(j):
    sm, client, p, a = logged_in_with_a_change(j)
    check_restart_command(client)
    sm.logout(client)
    p.answer(text(SAVE_TO, "a.zvd"), "はい")
    wait_event(client, ("interact_done", False), "the program to end its questions")
    wait_event(client, ("save_done", True), "the program to report its save done")
    if j.world.slots(a, KIND_FILE) != {1: "あ一", 2: "あ二"}:
        raise JourneyFailure("after はい a.zvd holds %r" % j.world.slots(a, KIND_FILE))
    # The manager ends the session: the program ends without another question.
    p.wait_ended()
    # And the session starts it again with the restart command it was given.
    restart = client.restart_command()
    if not shutil.which(restart[0]) and not os.path.exists(restart[0]):
        raise JourneyFailure("the restart command's program %r is not there" % restart[0])
    known = len(sm.clients)
    again = j.start(*restart[1:], env=sm.environment())
    MainView(again)
    back = sm.wait_client(after=known)
    if back.client_id != client.client_id:
        raise JourneyFailure("the restarted program registered as %r, not as %r" % (back.client_id, client.client_id))
    again.stop()


@journey("logout_called_off_by_cancel_in_the_save_question")
def logout_called_off_by_cancel_in_the_save_question(j):
    sm, client, p, a = logged_in_with_a_change(j)
    before = j.world.slots(a, KIND_FILE)
    sm.logout(client)
    p.answer(text(SAVE_TO, "a.zvd"), "ｷｬﾝｾﾙ")
    wait_event(client, ("interact_done", True), "the program to call the logout off")
    wait_event(client, ("shutdown_cancelled",), "the manager to call the shutdown off")
    if ("die",) in client.events:
        raise JourneyFailure("the logout went on after ｷｬﾝｾﾙ")
    one_interaction_cancelled(sm, client)
    if j.world.slots(a, KIND_FILE) != before:
        raise JourneyFailure("ｷｬﾝｾﾙ changed a.zvd")
    # The program goes on with its change: a later logout asks again.
    v = MainView(p)
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    sm.logout(client)
    p.answer(text(SAVE_TO, "a.zvd"), "いいえ")
    wait_event(client, ("die",), "the logout to go on after いいえ")
    p.wait_ended()
    if j.world.slots(a, KIND_FILE) != before:
        raise JourneyFailure("いいえ changed a.zvd")



@journey("logout_called_off_elsewhere_asks_again_at_the_close")
def logout_called_off_elsewhere_asks_again_at_the_close(j):
    sm, client, p, a = logged_in_with_a_change(j)
    before = j.world.slots(a, KIND_FILE)
    # いいえ, then another program calls the logout off: the session goes on, and so does the change.
    sm.logout(client, called_off=True)
    p.answer(text(SAVE_TO, "a.zvd"), "いいえ")
    wait_event(client, ("shutdown_cancelled",), "the manager to call the shutdown off")
    v = MainView(p)
    v.menu("ﾌｧｲﾙ(F)", "終了(X)")
    p.answer(text(SAVE_TO, "a.zvd"), "はい")
    p.wait_ended()
    if j.world.slots(a, KIND_FILE) != {1: "あ一", 2: "あ二"} or before == {1: "あ一", 2: "あ二"}:
        raise JourneyFailure("the close after the called-off logout left a.zvd holding %r" % j.world.slots(a, KIND_FILE))


@journey("logout_asks_about_the_editors_drawing_within_its_questions")
def logout_asks_about_the_editors_drawing_within_its_questions(j):
    sm, client, p, g, a = logged_in_drawing(j)
    sm.logout(client)
    box = p.message_box(text(DRAWING_LOST))
    seen = sm.since_logout(client)
    if seen != [("interact_request",)]:
        raise JourneyFailure("the editor's question came when the manager had seen %r" % seen)
    # ｷｬﾝｾﾙ calls the logout off in the one interaction the program asked for.
    p.press(box, "ｷｬﾝｾﾙ")
    wait_event(client, ("shutdown_cancelled",), "the manager to call the shutdown off")
    one_interaction_cancelled(sm, client)
    if not g.menu_item_enabled("編集(E)", "元に戻す(U)"):
        raise JourneyFailure("the drawing is gone after ｷｬﾝｾﾙ")
    # OK at the next logout gives the drawing up, and the session ends the program.
    sm.logout(client)
    p.answer(text(DRAWING_LOST), "OK")
    ended_by_the_session(j, sm, client, p)


def logout_without_questions(j, sm, client, p, what):
    """A manager that lets the program ask nothing: no question at the end, the work is kept for the
    next start."""
    sm.logout(client, interact=False)
    ended_by_the_session(j, sm, client, p)
    if len(records(j.world)) != 1:
        raise JourneyFailure("after the end with %s the kept records are %r" % (what, records(j.world)))
    offered_back(j, what)


@journey("logout_without_questions_keeps_a_change_and_ends")
def logout_without_questions_keeps_a_change_and_ends(j):
    sm, client, p, a = logged_in_with_a_change(j)
    logout_without_questions(j, sm, client, p, "a pane's change")


@journey("logout_without_questions_keeps_a_drawing_and_ends")
def logout_without_questions_keeps_a_drawing_and_ends(j):
    sm, client, p, g, a = logged_in_drawing(j)
    logout_without_questions(j, sm, client, p, "a drawing")


@journey("logout_answered_no_then_called_off_stays_kept")
def logout_answered_no_then_called_off_stays_kept(j):
    sm, client, p, a = logged_in_with_a_change(j)
    wait_for(lambda: len(records(j.world)) == 1, "the change to be kept", timeout=15)
    sm.logout(client, called_off=True)
    p.answer(text(SAVE_TO, "a.zvd"), "いいえ")
    wait_event(client, ("shutdown_cancelled",), "the manager to call the shutdown off")
    if len(records(j.world)) != 1:
        raise JourneyFailure("いいえ at a logout called off elsewhere dropped the kept change")
    # The session went on; a kill now still loses nothing.
    p.proc.kill()
    p.proc.wait()
    p.stopped = True
    offered_back(j, "a kill")


@journey("logout_during_a_printer_batch_ends_after_it")
def logout_during_a_printer_batch_ends_after_it(j):
    sm = SessionManager(j.world.root)
    j.cleanups.append(sm.stop)
    p, v, expected, progress = _start_slow_transfer(j, env=sm.environment(), unsaved=True)
    client = sm.wait_client()
    bar = progress.get("progress bar")
    wait_for(lambda: (bar.value() or 0) >= 2, "the batch to be under way")
    sm.logout(client, interact=False)
    ended_by_the_session(j, sm, client, p)
    if j.world.printer.slots(KIND_FILE) != expected:
        raise JourneyFailure("the batch under the session's end left the printer holding %r" % j.world.printer.slots(KIND_FILE))
    offered_back(j, "the end after the batch")


@journey("logout_at_the_recovery_question_keeps_the_records")
def logout_at_the_recovery_question_keeps_the_records(j):
    a = j.world.document("a.zvd", files=A_FILES)
    p = j.start(a)
    delete_third_file(p)
    wait_for(lambda: len(records(j.world)) == 1, "the change to be kept", timeout=15)
    p.proc.kill()
    p.proc.wait()
    p.stopped = True
    kept = records(j.world)
    sm, client, p = logged_in(j, wait_main=False)
    p.window(TITLE, timeout=30)
    sm.logout(client)
    ended_by_the_session(j, sm, client, p)
    if records(j.world) != kept:
        raise JourneyFailure("the logout at the recovery question left %r of %r" % (records(j.world), kept))


@journey("session_restart_reopens_the_documents")
def session_restart_reopens_the_documents(j):
    a = j.world.document("a.zvd", files=A_FILES)
    sm, client, p = logged_in(j, a)
    told_how_to_restart(sm, client)
    sm.logout(client)
    ended_by_the_session(j, sm, client, p)
    # The session starts the program again as it was told: a.zvd is back in the left pane.
    known = len(sm.clients)
    p = j.start(*client.restart_command()[1:], env=sm.environment())
    MainView(p).wait_present(LEFT, A_FILES)
    client = sm.wait_client(after=known)
    sm.logout(client)
    ended_by_the_session(j, sm, client, p)
    # A document gone since is reported, and the program starts without it.
    os.remove(a)
    p = j.start(*client.restart_command()[1:], env=sm.environment(), wait_main=False)
    p.answer(text(206, "a.zvd"), "OK")
    MainView(p).wait_present(LEFT, {})
