"""Editing one address or name where it is: 編集 → データの編集, a double click on a row or Enter on the
caret's row opens the entry dialog; OK on a file pane is one undo step, on the printer pane it writes the slot to the
printer after a snapshot; a character the printer cannot hold is refused with the reason, and
ｷｬﾝｾﾙ changes nothing."""
import os

from journeylib.failure import JourneyFailure
from journeylib.mainview import LEFT, RIGHT, MainView
from journeylib.program import settle
from journeylib.runner import journey
from journeylib.tree import wait_for
from journeylib.world import KIND_ADDRESS, text

ADDRESS_TITLE, NAME_TITLE = text(6050), text(6051)
OK, CANCEL = text(3308), text(3307)
ONE = {1: ["１００－０００１", "東京都千代田区", "一丁目", "", "", "山田　太郎", ""]}


def _double_click_row(p, v, side, slot):
    row = v.row(side, slot)
    x, y = wait_for(lambda: row.showing and row.center(), "row %d of the %s list on the screen" % (slot, side))
    p.focus(v.window)
    p.keys.double_click(x, y)


def _preview(v, side):
    return v.window.get(name=side + "プレビュー").description


def _start_with_one_address(j):
    p = j.start(j.world.document("a.zvd", addresses=ONE))
    v = MainView(p)
    v.kind("あて名")
    v.wait_present(LEFT, {1: "東京都千代田区"})
    return p, v


def _start_on_the_printer_pane(j):
    """Starts with the printer holding ONE in slot 2, shown on the right pane."""
    j.world.printer.fill(addresses={2: ONE[1]})
    p = j.start()
    v = MainView(p)
    v.kind("あて名")
    v.press("本体")
    v.wait_present(RIGHT, {2: "東京都千代田区"})
    return p, v


@journey("address_edited_by_double_click_and_undone")
def address_edited_by_double_click_and_undone(j):
    p, v = _start_with_one_address(j)
    _double_click_row(p, v, LEFT, 1)
    dialog = p.window(ADDRESS_TITLE)
    line1 = dialog.get("text", text(6011))
    if line1.text() != "東京都千代田区":
        raise JourneyFailure("住所1 shows %r" % line1.text())
    p.type_into(line1, "大阪府大阪市")
    p.press(dialog, OK)
    p.window_gone(dialog)
    v.wait_present(LEFT, {1: "大阪府大阪市"})
    wait_for(lambda: "大阪府大阪市" in _preview(v, LEFT), "the preview to show the new 住所1", 5)
    v.key("ctrl+z")
    v.wait_present(LEFT, {1: "東京都千代田区"})
    wait_for(lambda: "東京都千代田区" in _preview(v, LEFT) and "大阪府大阪市" not in _preview(v, LEFT),
             "the preview to show the old 住所1 again", 5)


@journey("name_made_by_enter_on_an_empty_slot")
def name_made_by_enter_on_an_empty_slot(j):
    a = j.world.document("a.zvd", names={1: ["山田", "太郎", "ﾔﾏﾀﾞ", "ﾀﾛｳ"]})
    p = j.start(a)
    v = MainView(p)
    v.kind("名前")
    v.wait_present(LEFT, [1])
    v.click_row(LEFT, 3)
    v.wait_selected(LEFT, [3])
    v.key("Return")
    dialog = p.window(NAME_TITLE)
    p.type_into(dialog.get("text", text(6020)), "佐藤")
    p.type_into(dialog.get("text", text(6021)), "花子")
    p.press(dialog, OK)
    p.window_gone(dialog)
    wait_for(lambda: list(v.present(LEFT)) == [1, 3] and "佐藤" in v.present(LEFT)[3],
             "a new name in slot 3 (the list shows %r)" % v.present(LEFT), 10)


@journey("printer_entry_edited_after_a_snapshot")
def printer_entry_edited_after_a_snapshot(j):
    w = j.world
    p, v = _start_on_the_printer_pane(j)
    _double_click_row(p, v, RIGHT, 2)
    dialog = p.window(ADDRESS_TITLE)
    p.type_into(dialog.get("text", text(6011)), "京都府京都市")
    p.press(dialog, OK)
    p.window_gone(dialog)
    # The slot is used: the overwrite question of a transfer asks before it is written.
    p.answer(text(33011, 2), text(3304))
    v.wait_present(RIGHT, {2: "京都府京都市"})
    settle(p, v.window)
    if w.printer.slots(KIND_ADDRESS) != {2: "京都府京都市"}:
        raise JourneyFailure("the printer holds %r" % w.printer.slots(KIND_ADDRESS))
    folder = os.path.join(w.share, "ZENKOR", "NUBO", "snapshots", w.printer.name)
    kept = [name for name in os.listdir(folder) if name.endswith(".zvd")] if os.path.isdir(folder) else []
    if len(kept) != 1:
        raise JourneyFailure("the snapshots folder holds %r after the edit" % kept)
    if w.slots(os.path.join(folder, kept[0]), KIND_ADDRESS) != {2: "東京都千代田区"}:
        raise JourneyFailure("the snapshot holds %r" % w.slots(os.path.join(folder, kept[0]), KIND_ADDRESS))


@journey("character_outside_the_printer_refused_and_cancel_changes_nothing")
def character_outside_the_printer_refused_and_cancel_changes_nothing(j):
    p, v = _start_with_one_address(j)
    v.click_row(LEFT, 1)
    v.wait_selected(LEFT, [1])
    v.menu("編集(E)", "データの編集(E)...")
    dialog = p.window(ADDRESS_TITLE)
    line2 = dialog.get("text", text(6012))
    refusal = text(6000, "한")

    def refused():
        return dialog.find(role="label", pred=lambda n: n.text() == refusal)
    # A character the keyboard lacks can be lost while its key is mapped: it is typed again then.
    for attempt in range(3):
        p.click(line2)
        p.keys.key("End")
        p.keys.type("한", p.slowness())
        try:
            wait_for(refused, "", 3)
            break
        except JourneyFailure:
            if attempt == 2:
                raise JourneyFailure("typing a character outside the printer's code page showed no reason "
                                     "(labels: %r)" % [n.text() for n in dialog.find_all(role="label")])
    if line2.text() != "一丁目":
        raise JourneyFailure("住所2 took the refused character: %r" % line2.text())
    if not dialog.get("push button", OK).enabled:
        raise JourneyFailure("OK is disabled after a refused character")
    # A change that is then cancelled leaves the pane as it was, with nothing to undo.
    p.type_into(line2, "二丁目")
    p.press(dialog, CANCEL)
    p.window_gone(dialog)
    settle(p, v.window)
    v.wait_present(LEFT, {1: "東京都千代田区"})
    if "二丁目" in _preview(v, LEFT):
        raise JourneyFailure("the preview shows the cancelled change: %r" % _preview(v, LEFT))
    if v.menu_item_enabled("編集(E)", "元に戻す(U)"):
        raise JourneyFailure("元に戻す is enabled after ｷｬﾝｾﾙ")


@journey("field_holding_a_user_glyph_code_is_kept_while_the_others_are_edited")
def field_holding_a_user_glyph_code_is_kept_while_the_others_are_edited(j):
    # U+E000 is stored as the first user glyph's code, which the lists show as "■".
    a = j.world.document("a.zvd", names={1: ["山\ue000", "太郎", "", ""]})
    p = j.start(a)
    v = MainView(p)
    v.kind("名前")
    v.wait_present(LEFT, {1: "山■太郎"})
    stored = j.world.dump(a)["tables"]["name"][0]["data"]
    _double_click_row(p, v, LEFT, 1)
    dialog = p.window(NAME_TITLE)
    surname = dialog.get("text", text(6020))
    reason = text(6080)
    wait_for(lambda: dialog.find(role="label", pred=lambda n: n.text() == reason),
             "the reason why 氏（漢字） cannot be changed", 5)
    p.click(surname)
    p.keys.key("End")
    p.keys.type("田", p.slowness())
    p.type_into(dialog.get("text", text(6021)), "次郎")
    if surname.text() != "山■":
        raise JourneyFailure("氏（漢字） took typing: %r" % surname.text())
    p.press(dialog, OK)
    p.window_gone(dialog)
    v.wait_present(LEFT, {1: "山■次郎"})
    v.key("ctrl+s")
    settle(p, v.window)
    data = j.world.dump(a)["tables"]["name"][0]["data"]
    if "8e52f040" not in data or data == stored:
        raise JourneyFailure("the saved name holds %s (before: %s)" % (data, stored))


@journey("printer_busy_brings_the_edit_back_with_what_was_typed")
def printer_busy_brings_the_edit_back_with_what_was_typed(j):
    w = j.world
    p, v = _start_on_the_printer_pane(j)
    w.printer.set_knobs(printer={"Status": 1})  # printing: the edit cannot be sent
    _double_click_row(p, v, RIGHT, 2)
    dialog = p.window(ADDRESS_TITLE)
    p.type_into(dialog.get("text", text(6011)), "京都府京都市")
    p.press(dialog, OK)
    p.answer(text(33001), "OK")
    again = p.window(ADDRESS_TITLE)
    line1 = again.get("text", text(6011))
    if line1.text() != "京都府京都市":
        raise JourneyFailure("the dialog came back with 住所1 %r" % line1.text())
    # Once the printer is free, OK writes what was typed.
    w.printer.clear_faults()
    p.press(again, OK)
    p.window_gone(again)
    p.answer(text(33011, 2), text(3304))
    v.wait_present(RIGHT, {2: "京都府京都市"})
    settle(p, v.window)
    if w.printer.slots(KIND_ADDRESS) != {2: "京都府京都市"}:
        raise JourneyFailure("the printer holds %r" % w.printer.slots(KIND_ADDRESS))


@journey("a_screen_reader_hears_what_each_field_will_store")
def a_screen_reader_hears_what_each_field_will_store(j):
    p, v = _start_with_one_address(j)
    _double_click_row(p, v, LEFT, 1)
    dialog = p.window(ADDRESS_TITLE)
    postal = dialog.get("text", text(6010))
    p.type_into(dialog.get("text", text(6012)), "2-3")
    line2 = dialog.get("text", text(6012))
    # Half-width input is stored full-width: the description says so, with the characters left.
    expected = [(postal, text(6087, "１００－０００１") + " " + text(6006, 0)),
                (line2, text(6087, "２－３") + " " + text(6006, 17))]
    for field, description in expected:
        wait_for(lambda: field.description == description,
                 "the description %r of %r (it is %r)" % (description, field.name, field.description), 5)
    empty = [n for n in dialog.find_all(role="label", showing=True) if not n.text()]
    if empty:
        raise JourneyFailure("%d empty labels show in the dialog" % len(empty))
    p.press(dialog, CANCEL)
    p.window_gone(dialog)
