"""Moving entries to and from the printer, and the printer failing in the middle of a batch."""
import os
import signal

from journeylib.batch import watch_progress
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, RIGHT, MainView, parse_row
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.wmclose import request_close
from journeylib.world import KIND_FILE, text

A_FILES = {1: "あ一", 2: "あ二", 3: "あ三"}


def _overwrite(p, slot, button):
    """Answers the printer's overwrite question for one slot."""
    box = p.window(text(3303))
    message = text(33011, slot)
    if not box.find(role="label", pred=lambda n: n.text() == message):
        raise JourneyFailure("the overwrite question does not ask about slot %d" % slot)
    p.press(box, button)
    p.window_gone(box)


@journey("transfer_to_printer_and_refresh")
def transfer_to_printer_and_refresh(j):
    w = j.world
    w.printer.fill(files={2: "本体二"})
    a = w.document("a.zvd", files=A_FILES)
    p = j.start(a)
    v = MainView(p)
    v.press("本体")
    v.wait_present(RIGHT, {2: "本体二"})
    v.wait_address(RIGHT, "VX520.zvd")
    # The selected entries go to the printer; the used slot 2 is kept.
    v.select_rows(LEFT, 1, 3)
    v.press("転送")
    p.answer(text(4203), "はい")
    _overwrite(p, 2, text(3306))
    expected = {1: "あ一", 2: "本体二", 3: "あ三"}
    v.wait_present(RIGHT, expected)
    if w.printer.slots(KIND_FILE) != expected:
        raise JourneyFailure("the printer holds %r" % w.printer.slots(KIND_FILE))
    # Everything goes, overwriting all.
    v.click_row(LEFT, 1)
    v.menu("編集(E)", "全転送...")
    p.answer(text(4203), "はい")
    _overwrite(p, 1, text(3305))
    v.wait_present(RIGHT, A_FILES)
    if w.printer.slots(KIND_FILE) != A_FILES:
        raise JourneyFailure("after 全転送 the printer holds %r" % w.printer.slots(KIND_FILE))
    # The printer changed meanwhile: F5 and the menu both read it again.
    w.printer.fill(files={5: "新しい五"})
    v.click_row(RIGHT, 1)
    v.key("F5")
    v.wait_present(RIGHT, {5: "新しい五"})
    w.printer.fill(files={6: "新しい六"})
    v.menu("表示(V)", "最新の情報に更新")
    v.wait_present(RIGHT, {6: "新しい六"})
    w.printer.fill(files={7: "新しい七"})
    v.menu("ﾌｧｲﾙ(F)", "開く(O)", "「ORBEL」PRO本体(T)")
    v.wait_present(RIGHT, {7: "新しい七"})


@journey("printer_full_in_the_middle_of_a_transfer")
def printer_full_in_the_middle_of_a_transfer(j):
    w = j.world
    w.printer.fill(files={10: "本体十"})
    a = w.document("a.zvd", files=A_FILES)
    p = j.start(a)
    v = MainView(p)
    v.press("本体")
    v.wait_present(RIGHT, {10: "本体十"})
    # Room for one more entry: the second write of the batch is refused.
    w.printer.set_knobs(printer={"MemorySize": w.printer.used_bytes() * 2})
    v.select_rows(LEFT, 1, 3)
    v.press("転送")
    p.answer(text(4203), "はい")
    p.answer(text(33004), "OK")
    expected = {1: "あ一", 10: "本体十"}
    v.wait_present(RIGHT, expected)
    if w.printer.slots(KIND_FILE) != expected:
        raise JourneyFailure("the printer holds %r" % w.printer.slots(KIND_FILE))


@journey("delete_on_the_printer")
def delete_on_the_printer(j):
    w = j.world
    w.printer.fill(files={1: "本体一", 2: "本体二", 3: "本体三"})
    p = j.start()
    v = MainView(p)
    v.press("本体")
    v.wait_present(RIGHT, {1: "本体一", 2: "本体二", 3: "本体三"})
    v.select_rows(RIGHT, 1, 2)
    v.tool("削除")
    p.answer(text(4206), "はい")
    v.wait_present(RIGHT, {3: "本体三"})
    settle(p, v.window)
    if w.printer.slots(KIND_FILE) != {3: "本体三"}:
        raise JourneyFailure("the printer holds %r" % w.printer.slots(KIND_FILE))


def _printer_pane_showing(j, shown):
    """Starts with the printer holding these entries, shown in the printer pane; returns the program,
    the main view and the printer's memory as it was."""
    w = j.world
    w.printer.fill(files=shown)
    with open(w.printer.memory, "rb") as f:
        before = f.read()
    p = j.start()
    v = MainView(p)
    v.press("本体")
    v.wait_present(RIGHT, shown)
    return p, v, before


@journey("busy_printer_delete_keeps_the_printer_pane")
def busy_printer_delete_keeps_the_printer_pane(j):
    w = j.world
    shown = {1: "本体一", 2: "本体二", 3: "本体三"}
    p, v, before = _printer_pane_showing(j, shown)
    # The printer is printing: the delete cannot connect, says so, and changes nothing.
    w.printer.set_knobs(printer={"Status": 1})
    v.click_row(RIGHT, 2)
    v.key("Delete")
    p.answer(text(4206), "はい")
    p.answer(text(33001), "OK")
    settle(p, v.window)
    v.wait_present(RIGHT, shown, timeout=3)
    with open(w.printer.memory, "rb") as f:
        if f.read() != before:
            raise JourneyFailure("the printer's memory changed although it could not be reached")


def _delete_3_and_7(j, *documents):
    """Starts with the printer holding 本体一, 本体三 and 本体七, and deletes slots 3 and 7 on it by mistake."""
    p = j.start(*documents)
    v = MainView(p)
    v.press("本体")
    v.wait_present(RIGHT, {1: "本体一", 3: "本体三", 7: "本体七"})
    v.click_row(RIGHT, 3)
    v.click_row(RIGHT, 7, modifiers=("ctrl",))
    v.wait_selected(RIGHT, [3, 7])
    v.key("Delete")
    p.answer(text(4206), "はい")
    v.wait_present(RIGHT, {1: "本体一"})
    return p, v


@journey("restore_deleted_printer_entries")
def restore_deleted_printer_entries(j):
    w = j.world
    w.printer.fill(files={1: "本体一", 3: "本体三", 7: "本体七"})
    with open(w.printer.memory, "rb") as f:
        before = f.read()
    p, v = _delete_3_and_7(j, w.document("a.zvd", files=A_FILES))
    # ﾌｧｲﾙ → 本体データの復元...: the newest snapshot is the delete's, showing the entries as they were
    # with the deleted ones chosen.
    v.menu("ﾌｧｲﾙ(F)", "本体データの復元(R)...")
    d = p.window(text(5014))
    if not d.find(pred=lambda n: n.name == text(5002)):
        raise JourneyFailure("the restore dialog lists no %s" % text(5002))
    entries = d.get("list", "復元リスト")
    shown = wait_for(lambda: {parse_row(r.name)[0]: parse_row(r.name)[2]
                              for r in entries.children() if parse_row(r.name)[1]} or None,
                     "the snapshot's entries")
    if shown != {1: "本体一", 3: "本体三", 7: "本体七"}:
        raise JourneyFailure("the snapshot shows %r" % shown)
    chosen = [parse_row(r.name)[0] for r in entries.children() if r.selected]
    if chosen != [3, 7]:
        raise JourneyFailure("the snapshot has %r chosen" % chosen)
    p.press(d, text(5019))
    box = p.wait_alert()
    p.press(box, "はい")
    p.window_gone(box)
    p.window_gone(d)
    v.wait_present(RIGHT, {1: "本体一", 3: "本体三", 7: "本体七"})
    with open(w.printer.memory, "rb") as f:
        if f.read() != before:
            raise JourneyFailure("the printer's memory differs from before the delete")


@journey("restore_asks_before_a_slot_changed_since")
def restore_asks_before_a_slot_changed_since(j):
    w = j.world
    w.printer.fill(files={1: "本体一", 3: "本体三", 7: "本体七"})
    p, v = _delete_3_and_7(j)
    # Another program puts new data into slot 3.
    other = w.document("other.zvd", files={3: "他の三"})
    w.tool("printer", "write", "--kind", "file", other, "--slots", "3")
    if w.printer.slots(KIND_FILE) != {1: "本体一", 3: "他の三"}:
        raise JourneyFailure("the other program left %r" % w.printer.slots(KIND_FILE))

    # The delete's snapshot is chosen; slot 7 is asked for as ever, slot 3 apart.
    v.menu("ﾌｧｲﾙ(F)", "本体データの復元(R)...")
    d = p.window(text(5014))
    p.click(d.get("table cell", text(5002)))
    entries = d.get("list", "復元リスト")
    wait_for(lambda: [parse_row(r.name)[0] for r in entries.children() if r.selected] == [3, 7] or None,
             "the delete's slots chosen")
    before, after = text(5201, "3", "\x00").split("\x00")
    only7 = text(5022, "\x00", "7").split("\x00")[1]

    def ask(button):
        p.press(d, text(5019))
        first = p.wait_alert()
        shown = "\n".join(n.text() for n in first.find_all(role="label") if n.text())
        if not shown.endswith(only7):
            raise JourneyFailure("the restore question says %r" % shown)
        p.press(first, "はい")
        p.window_gone(first)
        second = p.wait_alert()
        shown = "\n".join(n.text() for n in second.find_all(role="label") if n.text())
        if not (shown.startswith(before) and shown.endswith(after)):
            raise JourneyFailure("the question about slot 3 says %r" % shown)
        p.press(second, button)
        p.window_gone(second)

    # ｷｬﾝｾﾙ restores nothing and keeps the dialog open; いいえ then restores slot 7 only, and slot 3
    # keeps the other program's data.
    ask("ｷｬﾝｾﾙ")
    ask("いいえ")
    p.window_gone(d)
    expected = {1: "本体一", 3: "他の三", 7: "本体七"}
    v.wait_present(RIGHT, expected)
    if w.printer.slots(KIND_FILE) != expected:
        raise JourneyFailure("the printer holds %r" % w.printer.slots(KIND_FILE))


@journey("snapshots_kept_within_the_profile_bounds")
def snapshots_kept_within_the_profile_bounds(j):
    import os
    w = j.world
    # The user's profile keeps the newest snapshot and at most two files.
    os.makedirs(os.path.join(w.config, "ZENKOR"), exist_ok=True)
    with open(os.path.join(w.config, "ZENKOR", "NUBO.conf"), "w") as f:
        f.write("[Snapshots]\nKeepNewest=1\nMaxFiles=2\n")
    w.printer.fill(files={1: "本体一", 3: "本体三", 7: "本体七"})
    p = j.start()
    v = MainView(p)
    v.press("本体")
    left = {1: "本体一", 3: "本体三", 7: "本体七"}
    v.wait_present(RIGHT, left)
    for slot in (1, 3, 7):
        v.click_row(RIGHT, slot)
        v.wait_selected(RIGHT, [slot])
        v.key("Delete")
        p.answer(text(4206), "はい")
        del left[slot]
        v.wait_present(RIGHT, left)
    folder = os.path.join(w.share, "ZENKOR", "NUBO", "snapshots", w.printer.name)
    kept = sorted(name for name in os.listdir(folder) if name.endswith(".zvd"))
    if kept != ["2.zvd", "3.zvd"]:
        raise JourneyFailure("the snapshots folder holds %r after three deletes" % kept)
    # The restore offers the two kept ones, the newest first with the last delete's entry.
    v.menu("ﾌｧｲﾙ(F)", "本体データの復元(R)...")
    d = p.window(text(5014))
    entries = d.get("list", "復元リスト")
    shown = wait_for(lambda: {parse_row(r.name)[0]: parse_row(r.name)[2]
                              for r in entries.children() if parse_row(r.name)[1]} or None,
                     "the newest snapshot's entries")
    if shown != {7: "本体七"}:
        raise JourneyFailure("the newest snapshot shows %r" % shown)
    rows = d.find_all(pred=lambda n: n.name == text(5002))
    if len(rows) != 2:
        raise JourneyFailure("the restore dialog lists %d deletes, not the 2 kept" % len(rows))


def _start_slow_transfer(j, env=None, unsaved=False, fault=None):
    """Starts the transfer of 30 entries to a printer that answers every exchange slowly (seconds in
    all); returns the program, the main view, what the printer is to hold after it and the progress
    window. env: the program's environment besides the world's; unsaved: the document's first entry is
    deleted first and not saved; fault: the printer's fault knobs for the batch."""
    w = j.world
    w.printer.fill(files={100: "本体百"})
    digits = str.maketrans("0123456789", "０１２３４５６７８９")
    files = {n: "項目" + str(n).translate(digits) for n in range(1, 31)}
    a = w.document("a.zvd", files=files)
    p = j.start(a, env=env)
    v = MainView(p)
    v.wait_present(LEFT, files)
    if unsaved:
        v.select_rows(LEFT, 1)
        v.key("Delete")
        p.answer(text(4205), "はい")
        del files[1]
        v.wait_present(LEFT, files)
    v.press("本体")
    v.wait_present(RIGHT, {100: "本体百"})
    w.printer.set_knobs(printer={"ExchangeDelayMs": 120}, fault=fault)
    v.click_row(LEFT, 2)
    v.menu("編集(E)", "全転送...")
    p.answer(text(4203), "はい")
    expected = dict(files)
    expected[100] = "本体百"
    return p, v, expected, p.window(text(3301), timeout=5)


@journey("slow_printer_batch_keeps_the_window_answering")
def slow_printer_batch_keeps_the_window_answering(j):
    p, v, expected, progress = _start_slow_transfer(j)
    # While the batch runs the tree answers at once, the progress bar moves on, and a click on the
    # main window goes nowhere.
    watch_progress(p, v.window, progress, behind=v.window.get("tool bar").get("push button", "削除"))
    v.wait_present(RIGHT, expected, timeout=20)
    settle(p, v.window)
    p.no_message_box()
    if j.world.printer.slots(KIND_FILE) != expected:
        raise JourneyFailure("the printer holds %r" % j.world.printer.slots(KIND_FILE))


@journey("slow_batch_failing_gives_the_window_back")
def slow_batch_failing_gives_the_window_back(j):
    p, v, _, _ = _start_slow_transfer(j, fault={"Exchange": 12, "AnswerStatus": 1})
    # The printer fails; once the error is confirmed the progress window is back for the read-back,
    # and the desktop gives the main window the focus meanwhile (the user clicks it).
    p.answer(text(33003, 1), "OK")
    progress = p.window(text(3301), timeout=5)
    p.keys.focus(p.xid(v.window))
    p.window_gone(progress, timeout=30)
    # The main window is then as after a batch that went well: it takes the focus, its first click
    # selects a row, and no window of the batch is left on the screen.
    p.focus(v.window)
    v.click_row(LEFT, 3, activate=False)
    v.wait_selected(LEFT, [3])
    shown = [p.keys.window_name(x) for x in p.keys.window_ids(p.proc.pid)]
    if text(3301) in shown:
        raise JourneyFailure("the progress window is still on the screen: %r" % shown)
    p.no_message_box()


@journey("closing_during_a_slow_printer_batch_closes_after_it")
def closing_during_a_slow_printer_batch_closes_after_it(j):
    p, v, expected, progress = _start_slow_transfer(j, unsaved=True)
    bar = progress.get("progress bar")
    wait_for(lambda: (bar.value() or 0) >= 2, "the batch to be under way")
    # The window manager's close button is pressed in the middle of the batch: the batch goes on to
    # its end, then the window closes as any close does, asking first about the unsaved document.
    request_close(j.desktop.display, p.xid(v.window))
    box = p.wait_alert(timeout=30)
    if not progress.gone():
        raise JourneyFailure("a question came up while the batch was still running")
    if j.world.printer.slots(KIND_FILE) != expected:
        raise JourneyFailure("the printer holds %r" % j.world.printer.slots(KIND_FILE))
    p.press(box, "はい")
    code = p.wait_ended(timeout=15)
    if code != 0:
        raise JourneyFailure("nubo ended with %s after the close" % code)
    document = os.path.join(j.world.files, "a.zvd")
    kept = {n: t for n, t in expected.items() if n != 100}
    if j.world.slots(document, KIND_FILE) != kept:
        raise JourneyFailure("the saved document holds %r" % j.world.slots(document, KIND_FILE))


@journey("session_end_during_a_slow_printer_batch")
def session_end_during_a_slow_printer_batch(j):
    p, v, expected, progress = _start_slow_transfer(j)
    bar = progress.get("progress bar")
    wait_for(lambda: (bar.value() or 0) >= 2, "the batch to be under way")
    # The session ends in the middle of the batch: the batch is finished first, then the program ends
    # as it does on SIGTERM.
    p.proc.send_signal(signal.SIGTERM)
    code = p.wait_ended(timeout=30)
    if code != 0:
        raise JourneyFailure("nubo ended with %s during the batch" % code)
    if j.world.printer.slots(KIND_FILE) != expected:
        raise JourneyFailure("the printer holds %r" % j.world.printer.slots(KIND_FILE))


@journey("slow_restore_keeps_the_window_answering")
def slow_restore_keeps_the_window_answering(j):
    w = j.world
    digits = str.maketrans("0123456789", "０１２３４５６７８９")
    shown = {n: "本体" + str(n).translate(digits) for n in range(1, 31)}
    p, v, before = _printer_pane_showing(j, shown)
    # The rows below the list's end are reached from the keyboard, as a user selects them.
    v.click_row(RIGHT, 1)
    v.key(*["shift+Down"] * 14)
    v.wait_selected(RIGHT, list(range(1, 16)))
    v.key("Delete")
    p.answer(text(4206), "はい")
    kept = {n: shown[n] for n in range(16, 31)}
    v.wait_present(RIGHT, kept)

    # The printer answers slowly now. The restore reads what it holds for the question, then puts the
    # deleted entries back: through both, the tree answers at once, the bar moves on, and a click on
    # the main window goes nowhere.
    w.printer.set_knobs(printer={"ExchangeDelayMs": 120})
    v.menu("ﾌｧｲﾙ(F)", "本体データの復元(R)...")
    d = p.window(text(5014))
    entries = d.get("list", "復元リスト")
    wait_for(lambda: [parse_row(r.name)[0] for r in entries.children() if r.selected] == list(range(1, 16))
             or None, "the delete's slots chosen")
    delete = v.window.get("tool bar").get("push button", "削除")
    p.press(d, text(5019))
    watch_progress(p, v.window, p.window(text(3301), timeout=5), behind=delete)
    box = p.wait_alert()
    p.press(box, "はい")
    p.window_gone(box)
    watch_progress(p, v.window, p.window(text(3301), timeout=5), behind=delete)
    p.window_gone(d)
    v.wait_present(RIGHT, shown, timeout=20)
    settle(p, v.window)
    p.no_message_box()
    with open(w.printer.memory, "rb") as f:
        if f.read() != before:
            raise JourneyFailure("the printer's memory differs from before the delete")
