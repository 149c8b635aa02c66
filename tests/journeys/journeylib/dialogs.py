"""The standard windows the program opens: file dialogs and message boxes."""
from .failure import JourneyFailure
from .tree import wait_for
from .world import text


def file_name_field(dialog):
    field = dialog.get("text", pred=lambda n: n.has_state("editable") and n.name != "内容")
    return field


def choose_file(program, dialog, path):
    """Types a whole path into a file dialog's name field and presses Enter, as a user does."""
    field = file_name_field(dialog)
    program.click(field)
    program.focus(dialog)
    program.keys.key("ctrl+a")
    program.keys.type(path)
    wait_for(lambda: field.text() == path,
             lambda: "the typed name %r in the file dialog (shows %r)" % (path, field.text()))
    program.keys.key("Return")
    # The name field's completion list, when it opened while typing, takes the first Enter to close
    # itself, as a user sees: the dialog still stands, alone and active, with the name in it, and a
    # second Enter is what the user presses then.
    for _ in range(2):
        if _dialog_left_or_answered(program, dialog):
            return
        if dialog.has_state("active") and field.text() == path:
            program.keys.key("Return")


def _dialog_left_or_answered(program, dialog, timeout=3.0):
    """Waits a little for the file dialog to close or for another window (a question it asks) to come;
    True when either happened."""
    others = {w.name for w in program.windows() if w.name != dialog.name}
    try:
        wait_for(lambda: dialog.gone() or any(w.name not in others and w.name != dialog.name
                                              for w in program.windows()),
                 "the file dialog to take the name", timeout * program.slowness())
        return True
    except JourneyFailure:
        return False


def folder_of(dialog):
    """The folder a file dialog shows (its look-in box)."""
    combo = dialog.get("combo box", pred=lambda n: n.name.startswith("/"))
    return combo.name


def choose_type(program, dialog, type_name):
    """Opens the file-type box with the mouse and clicks a type."""
    combos = [c for c in dialog.find_all(role="combo box") if not c.name.startswith("/")]
    if not combos:
        raise JourneyFailure("the file dialog has no file-type box")
    combo = combos[-1]
    program.click(combo)
    item = wait_for(lambda: combo.find(role="list item", name=type_name, showing=True) or
                    combo.find(role="menu item", name=type_name, showing=True),
                    "the type %r in the open type list" % type_name)
    program.click(item)
    wait_for(lambda: combo.name == type_name, lambda: "the type box to show %r (shows %r)" % (type_name, combo.name))


IMPORT_CHECK = "読み込みの確認"


def confirm_import(program):
    """Waits for the confirmation that follows the choice of a list file and presses OK."""
    dialog = program.window(IMPORT_CHECK)
    program.press(dialog, "OK")
    program.window_gone(dialog)


def preview_rows(dialog):
    """The rows of the import confirmation's preview table, each a list of its cells."""
    table = dialog.get("table", "プレビュー")
    headers = [c for c in table.children() if c.role in ("column header", "table column header")]
    cells = [c for c in table.children() if c.role == "table cell"]
    width = len(headers) or 1
    return [cells[i:i + width] for i in range(0, len(cells), width)]


def preview_texts(dialog):
    return [[c.name for c in row] for row in preview_rows(dialog)]


def answer_overwrite(program, slot, button):
    """Answers the overwrite question ("上書き確認") of a batch, which must name this slot."""
    box = program.window(text(3303))
    message = text(33011, slot)
    if not box.find(role="label", pred=lambda n: n.text() == message):
        labels = [n.text() for n in box.find_all(role="label")]
        raise JourneyFailure("the overwrite question asks %r, expected slot %d" % (labels, slot))
    program.press(box, button)
    program.window_gone(box)
