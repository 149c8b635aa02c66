#include "CClipboardText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>
#include <memory>
#include <numeric>

#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"
#include "controls/CNUBOListBox.h"
// The list results name a field "slots", which Qt keeps as a keyword of its own.
#undef slots
#include "lists/EntryClipboardText.h"
#include "lists/ListCommand.h"
#include "view/CListImportDialog.h"
#include "view/CPaneChange.h"
#include "view/CPaneCommands.h"
#include "view/CWorkKeeper.h"
#include "view/PaneClipboard.h"

namespace nubo {

namespace {

bool IsListKind(int kind)
{
    return kind == DATAKIND_ADDRESS || kind == DATAKIND_NAME;
}

void Refuse(int id)
{
    GetPrompter().Message(LoadString(id), PromptIcon::Exclamation);
}

// The charset a format names ("text/plain;charset=Shift_JIS" names Shift_JIS), or empty.
QString CharsetOf(const QString &format)
{
    const qsizetype at = format.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : format.mid(at + 8).section(QLatin1Char(';'), 0, 0).trimmed();
}

// The clipboard's text from its bytes as the other program put them, not as Qt took them for UTF-8:
// a format that names its charset first, then text/plain. Qt gives the bytes of text/plain as they
// are when the other program offered text/plain; text offered as UTF-8 only (UTF8_STRING) comes
// already decoded, a byte that was no UTF-8 as U+FFFD, which the confirmation counts as lost.
ClipboardText ClipboardTextOf(const QMimeData &data)
{
    for (const QString &format : data.formats()) {
        const QString charset = CharsetOf(format);
        if (!format.startsWith(QLatin1String("text/plain;"), Qt::CaseInsensitive) || charset.isEmpty())
            continue;
        if (const QByteArray bytes = data.data(format); !bytes.isEmpty())
            return DecodeClipboardText(std::string_view(bytes.constData(), size_t(bytes.size())),
                                       charset.toStdString());
    }
    const QByteArray bytes = data.data(QStringLiteral("text/plain"));
    return DecodeClipboardText(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Whether the clipboard holds plain text, with or without a charset named.
bool OffersPlainText(const QMimeData &data)
{
    return std::ranges::any_of(data.formats(), [](const QString &format) {
        return format == QLatin1String("text/plain") ||
               format.startsWith(QLatin1String("text/plain;"), Qt::CaseInsensitive);
    });
}

int EncodingName(ClipboardEncoding encoding)
{
    switch (encoding) {
    case ClipboardEncoding::Utf16:
        return IDS_IMPORT_ENCODING_UTF16;
    case ClipboardEncoding::Cp932:
        return IDS_IMPORT_ENCODING_CP932;
    case ClipboardEncoding::Utf8:
        break;
    }
    return IDS_IMPORT_ENCODING_UTF8;
}

} // namespace

CClipboardText::CClipboardText(CNUBOView &view, CPaneCommands &panes) : m_view(view), m_panes(panes) {}

void CClipboardText::Place(const MEMORYIMAGE &image, int kind, const std::vector<int> &rows,
                           const Bytes &block)
{
    QMimeData *data = NewPaneClipData(kind, block);
    if (IsListKind(kind)) {
        std::vector<const MEMORYENTRY *> entries;
        for (int row : rows)
            entries.push_back(GetEntry(image, kind, row));
        data->setText(QString::fromStdString(EntriesToClipboardText(entries, kind)));
    }
    QApplication::clipboard()->setMimeData(data);
}

bool CClipboardText::OffersOnlyText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Formatted text alone is answered with why it is not read (a copied picture carries some too).
    return data && (OffersPlainText(*data) || (data->hasHtml() && !data->hasImage())) &&
           !CarriesPaneEntries(*data);
}

void CClipboardText::Paste()
{
    const int kind = m_view.CurrentKind();
    if (!IsListKind(kind)) {
        Refuse(IDS_PASTE_TEXT_KIND);
        return;
    }
    const CNUBOView::Side side = m_view.ActiveSide();
    if (!m_view.Image(side))
        return;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    // A web page's formatted text alone is not read: its table cells are no lines and fields.
    if (!OffersPlainText(*data)) {
        Refuse(IDS_PASTE_TEXT_HTML_ONLY);
        return;
    }
    const ClipboardText clipped = ClipboardTextOf(*data);
    const std::string &text = clipped.utf8;
    // Blanks and empty lines alone are no entries (a list file's empty line is an empty entry).
    if (QString::fromStdString(text).trimmed().isEmpty()) {
        Refuse(IDS_PASTE_TEXT_EMPTY);
        return;
    }
    // Text larger than any list the slots can take is no list of entries; it is not read at all.
    if (text.size() > ListFileSizeLimit(kind)) {
        Refuse(IDS_PASTE_TEXT_TOO_LARGE);
        return;
    }
    const int caret = std::max(0, m_view.List(side)->CaretIndex());
    ListImportPlan plan;
    plan.ok = plan.preview.ReadText(text, kind, size_t(caret));
    // Records that were all left out as blank are still shown, so that the confirmation tells why.
    if (!plan.ok || (plan.preview.Rows().empty() && plan.preview.Blank() == 0)) {
        Refuse(IDS_PASTE_TEXT_EMPTY);
        return;
    }
    const bool confirmed = Confirm(kind, plan, caret, EncodingName(clipped.encoding));
    m_view.ActivateSide(side);
    if (!confirmed)
        return;
    if (side == CNUBOView::Right && m_view.RightIsPrinter())
        WriteToPrinter(plan, caret);
    else
        StoreInImage(side, plan, caret);
}

bool CClipboardText::Confirm(int kind, ListImportPlan &plan, int firstSlot, int encodingName)
{
    // The text was decoded from the clipboard's bytes: the dialog tells in what, with nothing to choose.
    CListImportDialog dialog(kind, std::move(plan), nullptr, m_view.window(), firstSlot);
    dialog.SetDetected(TableText(encodingName));
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    plan = dialog.Plan();
    return confirmed;
}

void CClipboardText::StoreInImage(CNUBOView::Side side, const ListImportPlan &plan, int firstSlot)
{
    MEMORYIMAGE *image = m_view.Image(side);
    if (!image)
        return;
    // The work so far is kept before the paste changes many slots at once.
    if (CWorkKeeper *keeper = CWorkKeeper::Of(m_view))
        keeper->KeepNow();
    const int top = m_view.List(side)->TopIndex();
    bool stored = false;
    {
        const CPaneChange change(m_view, side);
        stored = plan.preview.ApplyTo(*image, size_t(firstSlot));
    }
    m_view.ShowLines(side, firstSlot, top);
    if (!stored)
        Refuse(IDS_LIST_READ_FAILED);
    else if (plan.preview.Replaced() > 0)
        GetPrompter().Message(
            FormatString(IDS_LIST_REPLACED_CHARS, {std::to_string(plan.preview.Replaced())}),
            PromptIcon::Exclamation);
}

void CClipboardText::WriteToPrinter(const ListImportPlan &plan, int firstSlot)
{
    const MEMORYIMAGE *printer = m_view.Image(CNUBOView::Right);
    // The rows go into a copy of what the pane shows, so that each slot keeps its group number, and
    // are written from there with the overwrite questions of a transfer.
    auto source = std::make_unique<MEMORYIMAGE>();
    if (!printer || !CopyImage(*source, *printer) || !plan.preview.ApplyTo(*source, size_t(firstSlot))) {
        Refuse(IDS_LIST_READ_FAILED);
        return;
    }
    // The rows were read for the slots from firstSlot on: none runs past the last slot.
    std::vector<int> indexes(plan.preview.Rows().size());
    std::iota(indexes.begin(), indexes.end(), firstSlot);
    m_panes.WriteToPrinterPane(indexes, *source, CSnapshotKeeper::kPaste, firstSlot,
                               m_view.List(CNUBOView::Right)->TopIndex());
}

} // namespace nubo
