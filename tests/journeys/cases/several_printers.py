"""Two printers of the family connected: the choice at the start, switching printers, and one write
to several printers with one of them failing, and one to slow printers."""
from journeylib.batch import watch_progress
from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import KIND_FILE, Printer, text

CHOICE = text(5400)
A_CAPTION = "ORBEL VX520 (VX520)"
B_CAPTION = "ORBEL B (VX420)"


def _two_printers(w):
    """The world's printer and a second one of another model, each with an entry of its own."""
    second = Printer(w, "ORBEL B", "ZENKOR ORBEL VX420")
    w.write_spooler([w.printer, second])
    w.printer.fill(files={1: "本体一"})
    second.fill(files={2: "本体二"})
    return second


def _choose(p, caption, offered=None):
    """Answers the choice of the printer: checks the rows it offers and clicks OK on one of them."""
    dialog = p.window(CHOICE)
    rows = dialog.get("list", text(5408))
    names = [r.name for r in rows.children()]
    if offered is not None and names != offered:
        raise JourneyFailure("the choice offers %r, expected %r" % (names, offered))
    row = next((r for r in rows.children() if r.name == caption), None)
    if row is None:
        raise JourneyFailure("the choice offers no %r (it offers %r)" % (caption, names))
    p.click(row)
    wait_for(lambda: row.selected, "the row %r to be selected" % caption)
    p.press(dialog, text(3308))
    p.window_gone(dialog)


def _wait_current(v, caption):
    """Waits until the status bar's printer pane (named 現在の本体, its text as its description) names it."""
    pane = v.window.get("label", text(5409))
    wait_for(lambda: pane.description == caption,
             lambda: "the status bar to name %r as the printer (it says %r)" % (caption, pane.description))


def _write_to_both_overwriting(p, v):
    """複数の本体へ転送...: both printers are offered checked; すべて上書きする and OK."""
    v.menu("ﾌｧｲﾙ(F)", "複数の本体へ転送(M)...")
    dialog = p.window(text(5410))
    for caption in (A_CAPTION, B_CAPTION):
        if not dialog.get("check box", caption).checked:
            raise JourneyFailure("the printer %r is not checked at first" % caption)
    overwrite = dialog.get("radio button", text(5414))
    p.click(overwrite)
    wait_for(lambda: overwrite.checked, "すべて上書きする to be chosen")
    p.press(dialog, text(3308))
    p.window_gone(dialog)


@journey("two_printers_choice_at_start_and_switching")
def two_printers_choice_at_start_and_switching(j):
    w = j.world
    second = _two_printers(w)
    p = j.start(wait_main=False)
    _choose(p, B_CAPTION, offered=[A_CAPTION, B_CAPTION])
    v = MainView(p)
    _wait_current(v, B_CAPTION)
    # 本体 reads the chosen printer, and the address names it.
    v.press("本体")
    v.wait_present(RIGHT, {2: "本体二"})
    v.wait_address(RIGHT, B_CAPTION)

    # The other printer is chosen from the menu: the printer pane is read again from it.
    v.menu("ﾌｧｲﾙ(F)", "本体の選択(S)...")
    _choose(p, A_CAPTION)
    v.wait_present(RIGHT, {1: "本体一"})
    v.wait_address(RIGHT, A_CAPTION)
    _wait_current(v, A_CAPTION)

    # The chosen printer is switched off: a read fails with the connection message and nothing falls
    # back to the printer that still answers.
    w.printer.set_knobs(printer={"Status": 0})
    v.click_row(RIGHT, 1)
    v.key("F5")
    p.answer(text(33002), "OK")
    _wait_current(v, A_CAPTION)
    v.wait_present(RIGHT, {1: "本体一"})
    if second.slots(KIND_FILE) != {2: "本体二"}:
        raise JourneyFailure("the printer that was not chosen holds %r" % second.slots(KIND_FILE))


@journey("two_printers_choice_cancelled_asks_again")
def two_printers_choice_cancelled_asks_again(j):
    w = j.world
    _two_printers(w)
    p = j.start(wait_main=False)
    dialog = p.window(CHOICE)
    p.press(dialog, text(3307))
    p.window_gone(dialog)
    v = MainView(p)
    _wait_current(v, text(5406))
    # The first printer command asks again.
    v.press("本体")
    _choose(p, A_CAPTION)
    v.wait_present(RIGHT, {1: "本体一"})
    _wait_current(v, A_CAPTION)


@journey("write_to_several_printers_one_failing")
def write_to_several_printers_one_failing(j):
    w = j.world
    second = _two_printers(w)
    a = w.document("a.zvd", files={1: "あ一", 2: "あ二"})
    p = j.start(a, wait_main=False)
    _choose(p, A_CAPTION)
    v = MainView(p)
    v.wait_present(LEFT, {1: "あ一", 2: "あ二"})
    # The second printer has no room left: its write fails, the first is written.
    second.set_knobs(printer={"MemorySize": second.used_bytes() + 4})
    v.select_rows(LEFT, 1, 2)
    _write_to_both_overwriting(p, v)

    result = p.window(text(5416), timeout=30)
    rows = [r.name for r in result.get("list", text(5423)).children()]
    written = A_CAPTION + ": " + text(5417, 2)
    failed = B_CAPTION + ": " + text(5419, "")
    if len(rows) != 2 or rows[0] != written or not rows[1].startswith(failed):
        raise JourneyFailure("the result window lists %r" % rows)
    p.press(result, text(3308))
    p.window_gone(result)
    if w.printer.slots(KIND_FILE) != {1: "あ一", 2: "あ二"}:
        raise JourneyFailure("the first printer holds %r" % w.printer.slots(KIND_FILE))
    if 1 in second.slots(KIND_FILE):
        raise JourneyFailure("the full printer holds %r" % second.slots(KIND_FILE))


@journey("slow_several_printer_write_keeps_the_window_answering")
def slow_several_printer_write_keeps_the_window_answering(j):
    w = j.world
    second = _two_printers(w)
    digits = str.maketrans("0123456789", "０１２３４５６７８９")
    files = {n: "項目" + str(n).translate(digits) for n in range(1, 16)}
    a = w.document("a.zvd", files=files)
    p = j.start(a, wait_main=False)
    _choose(p, A_CAPTION)
    v = MainView(p)
    v.wait_present(LEFT, files)
    # The rows below the list's end are reached from the keyboard, as a user selects them.
    v.click_row(LEFT, 1)
    v.key(*["shift+Down"] * 14)
    v.wait_selected(LEFT, list(range(1, 16)))
    for printer in (w.printer, second):
        printer.set_knobs(printer={"ExchangeDelayMs": 120})
    _write_to_both_overwriting(p, v)

    # Both printers are written behind the progress window: the tree answers at once, the bar moves
    # on, and a click on the main window goes nowhere.
    progress = p.window(text(3301), timeout=5)
    watch_progress(p, v.window, progress, behind=v.window.get("tool bar").get("push button", "削除"))
    result = p.window(text(5416), timeout=30)
    rows = [r.name for r in result.get("list", text(5423)).children()]
    if rows != [A_CAPTION + ": " + text(5417, 15), B_CAPTION + ": " + text(5417, 15)]:
        raise JourneyFailure("the result window lists %r" % rows)
    p.press(result, text(3308))
    p.window_gone(result)
    p.no_message_box()
    v.wait_present(LEFT, files)
    # Each printer's own entry (slot 1 or 2) was overwritten as chosen.
    for printer in (w.printer, second):
        if printer.slots(KIND_FILE) != files:
            raise JourneyFailure("%s holds %r" % (printer.name, printer.slots(KIND_FILE)))
