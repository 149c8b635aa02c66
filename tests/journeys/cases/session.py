"""A desktop logout under a real X session manager: the save questions come, はい saves the document and
the logout goes on, ｷｬﾝｾﾙ calls the logout off; the session can start the program again."""
import os
import shutil

from .recovery import A_FILES, delete_third_file
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, MainView
from journeylib.runner import journey
from journeylib.session import SessionManager
from journeylib.tree import wait_for
from journeylib.world import KIND_FILE, text

SAVE_TO = 4302  # "%s への変更を保存しますか？"


def logged_in_with_a_change(j):
    """nubo under the session manager with a.zvd open and its third entry deleted (not saved); returns
    the manager, the client, the program and a.zvd's path."""
    sm = SessionManager(j.world.root)
    j.cleanups.append(sm.stop)
    a = j.world.document("a.zvd", files=A_FILES)
    p = j.start(a, env=sm.environment())
    client = sm.wait_client()
    # As a manager does after registering: the first save-yourself, which tells it how to restart.
    sm.checkpoint(client)
    wait_for(lambda: client.restart_command(), "the program to tell the session its restart command")
    delete_third_file(p)
    return sm, client, p, a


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
