/*
 * Turns the entries of a pane's image into what the widgets show: CP932 text is decoded to
 * QString, each slot becomes one list line, and one entry goes to the preview. Both fill functions
 * replace what the widget held, and without an image they leave it empty.
 */
#include "PaneLines.h"

#include <QFontMetrics>
#include <QSignalBlocker>
#include <QStringList>

#include "controls/CNUBOListBox.h"
#include "controls/CStaticPreview.h"
#include "glyph/GlyphPreview.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"

namespace nubo {

namespace {

QString Cp932(const std::string &bytes)
{
    return QString::fromStdString(Cp932ToUtf8(bytes));
}

} // namespace

QString PaneEntryLine(const MEMORYIMAGE &image, int kind, int slot)
{
    // Slot 0 reads 01 and slot 99 reads 00, as the number wraps at 100. The caption goes in last,
    // so that a %1 in it is not taken for a place marker.
    return QStringLiteral("%1%2 %3")
        .arg(IsPresent(image, kind, slot) ? QStringLiteral("*") : QStringLiteral(" "))
        .arg((slot + 1) % 100, 2, 10, QLatin1Char('0'))
        .arg(Cp932(GetEntryCaption(image, kind, slot)));
}

void FillPaneList(CNUBOListBox &list, const MEMORYIMAGE *image, int kind, int usable, int top)
{
    int topIndex = top;
    int caret = top;
    if (top == -1) {
        // Read before the clear below, which would lose them.
        topIndex = list.TopIndex();
        caret = list.CaretIndex();
    }
    const QSignalBlocker block(&list);
    list.clear();
    if (!image || image->strPath.empty()) {
        list.SetHorizontalExtent(0);
        return;
    }
    const int capacity = SlotCount(kind);
    const QFontMetrics fm(list.font());
    int widest = 0;
    for (int i = 0; i < capacity; ++i) {
        const QString caption = PaneEntryLine(*image, kind, i);
        // An empty slot gets 0 too, not just one at or past usable.
        list.AddLine(caption, IsPresent(*image, kind, i) && i < usable ? 1 : 0);
        widest = qMax(widest, fm.horizontalAdvance(caption));
    }
    list.SetHorizontalExtent(widest);
    list.SetCaretIndex(qMax(0, caret));
    list.SetTopIndex(qMax(0, topIndex));
}

void ShowPanePreview(CStaticPreview &preview, const MEMORYIMAGE *image, int kind, int slot)
{
    if (!image) {
        preview.ClearPreview();
        return;
    }
    std::vector<std::string> lines;
    MonoBitmap small;
    MonoBitmap large;
    GetEntryPreview(*image, kind, slot, lines, small, large);
    QStringList texts;
    for (const std::string &line : lines)
        texts.append(Cp932(line));
    if (kind == DATAKIND_GLYPH)
        preview.SetPreview(texts, &small, &large);
    else
        preview.SetPreview(texts, nullptr, nullptr);
}

} // namespace nubo
