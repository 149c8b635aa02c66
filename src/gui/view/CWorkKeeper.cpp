/*
 * Writes recovery copies of unsaved work in the file panes and of a drawing open in the glyph
 * editor. A change marks its side and starts a one-shot timer; KeepNow then has Sync drop copies
 * no longer needed and KeepSide write the others. Flags per side steer this: changed since the
 * last copy, or declined until the next change. Restore sets a copy's drawing aside until
 * PutBackDrawings puts it into the pane's image.
 */
#include "CWorkKeeper.h"
#include "app/TableText.h"

#include "app/StringIds.h"
#include "app/StringTable.h"
#include "view/CPaneChange.h"

#include <memory>

namespace nubo {

CWorkKeeper::CWorkKeeper(CNUBOView &view, const std::string &folder)
    : QObject(&view), m_view(view), m_store(folder)
{
    setObjectName(QStringLiteral("workKeeper"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this]() { KeepNow(); });
    // Every edit, undo and redo of a file pane is announced by its model.
    for (const CNUBOView::Side side : {CNUBOView::Left, CNUBOView::Right})
        connect(&view.Model(side), &CPaneModel::changed, this, [this, side](CPaneModel::What what) {
            if (what == CPaneModel::What::Entries && !m_view.IsPrinterSide(side))
                Changed(side);
        });
}

CWorkKeeper *CWorkKeeper::Of(CNUBOView &view)
{
    return view.findChild<CWorkKeeper *>(QStringLiteral("workKeeper"), Qt::FindDirectChildrenOnly);
}

bool CWorkKeeper::HoldsUnsavedWork(CNUBOView::Side side) const
{
    const MEMORYIMAGE *image = m_view.Image(side);
    return image && image->bModified && !m_view.IsPrinterSide(side);
}

void CWorkKeeper::Changed(CNUBOView::Side side)
{
    m_changed[side] = true;
    m_declined[side] = false;
    // Counted from the first change not yet kept: steady editing is kept every few seconds, not only
    // once it pauses.
    if (!m_timer.isActive())
        m_timer.start();
}

void CWorkKeeper::KeepNow()
{
    m_timer.stop();
    Sync();
    for (const CNUBOView::Side side : {CNUBOView::Left, CNUBOView::Right}) {
        const bool drawing = m_editor && m_editor->side == side;
        // A side is passed over when it has nothing to keep, was declined, or is unchanged and
        // already has a copy; an unchanged side without a copy is still written.
        if ((!HoldsUnsavedWork(side) && !drawing) || m_declined[side] ||
            (!m_changed[side] && m_store.Keeps(side)))
            continue;
        KeepSide(side);
    }
}

void CWorkKeeper::KeepSide(CNUBOView::Side side)
{
    const std::optional<CRecoveryStore::Glyph> drawing = DrawingOn(side);
    const CRecoveryStore::Glyph *glyph = drawing ? &*drawing : nullptr;
    FileResult kept = FILE_OK;
    // HoldsUnsavedWork is false for the printer side, so its branch runs only for a drawing, which
    // is kept with a new untitled image instead of the printer's data.
    if (!HoldsUnsavedWork(side) && !glyph)
        m_store.Remove(side);
    else if (m_view.IsPrinterSide(side))
        kept = m_store.Keep(side, *UntitledImage(), DATAKIND_GLYPH, glyph, true);
    else
        kept = m_store.Keep(side, *m_view.Image(side), glyph ? int(DATAKIND_GLYPH) : m_view.CurrentKind(),
                            glyph);
    // After a failure m_changed stays set, so the next KeepNow tries again; the message is shown
    // once, and again only after a success in between.
    if (kept == FILE_OK) {
        m_changed[side] = false;
        m_failureShown = false;
    } else if (!m_failureShown) {
        m_failureShown = true;
        m_view.ShowStatusText(TableText(IDS_KEEPING_FAILED));
    }
}

std::optional<CRecoveryStore::Glyph> CWorkKeeper::DrawingOn(CNUBOView::Side side) const
{
    if (!m_editor || m_editor->side != side)
        return std::nullopt;
    std::optional<MEMORYENTRY> entry = m_editor->drawing();
    if (!entry)
        return std::nullopt;
    CRecoveryStore::Glyph glyph;
    glyph.slot = m_editor->slot;
    glyph.entry = std::move(*entry);
    return glyph;
}

std::unique_ptr<MEMORYIMAGE> CWorkKeeper::UntitledImage() const
{
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    const MEMORYIMAGE *left = m_view.Image(CNUBOView::Left);
    int n = 1;
    // Each pass feeds the returned number into the next try, until the name differs from the left
    // pane's document; with no image there the first name is taken.
    do
        n = m_view.MakeDefaultDocumentName(image->strPath, n);
    while (left && image->strPath == left->strPath);
    image->bUntitled = 1;
    return image;
}

void CWorkKeeper::Sync()
{
    for (const CNUBOView::Side side : {CNUBOView::Left, CNUBOView::Right})
        if (!HoldsUnsavedWork(side) && !DrawingOn(side)) {
            m_store.Remove(side);
            m_changed[side] = false;
            m_declined[side] = false;
            m_restored[side] = false;
        }
}

void CWorkKeeper::Declined(CNUBOView::Side side)
{
    if (m_bHeld)
        return;
    m_store.Remove(side);
    m_changed[side] = false;
    // Keeps KeepNow off this side until the next change clears the flag.
    m_declined[side] = true;
    m_restored[side] = false;
}

void CWorkKeeper::RemoveAll()
{
    // Stopped first, so that a pending timeout does not write copies again after the removal.
    m_timer.stop();
    m_changed[0] = m_changed[1] = false;
    m_editor.reset();
    m_store.RemoveAll();
}

void CWorkKeeper::EditorOpened(CNUBOView::Side side, int slot, EditorDrawing drawing)
{
    m_editor = OpenEditor{side, slot, std::move(drawing), false};
}

void CWorkKeeper::EditorChanged()
{
    if (!m_editor)
        return;
    const CNUBOView::Side side = m_editor->side;
    // Only the step from held to not held writes at once; an editor that had nothing to keep
    // before and has nothing now causes no write.
    const bool held = m_editor->held;
    m_editor->held = DrawingOn(side).has_value();
    if (m_editor->held) {
        m_changed[side] = true;
        m_declined[side] = false;
        if (!m_timer.isActive())
            m_timer.start();
    } else if (held) {
        // Saved, or undone back to what was saved: the drawing's keeping goes now.
        m_changed[side] = true;
        KeepNow();
    }
}

void CWorkKeeper::EditorClosed()
{
    if (!m_editor)
        return;
    const CNUBOView::Side side = m_editor->side;
    // Asked before anything is rewritten. The editor is dropped before KeepNow, so DrawingOn finds
    // none and the copy is removed or written without the drawing; m_changed is set because an
    // unchanged side with a copy would be skipped.
    const bool kept = m_store.Keeps(side);
    m_editor.reset();
    if (kept) {
        m_changed[side] = true;
        KeepNow();
    }
}

FileResult CWorkKeeper::Restore(const RecoveryRecord &record, MEMORYIMAGE &image)
{
    CRecoveryStore::Glyph drawing;
    const FileResult restored = m_store.Restore(record.id, image, &drawing);
    if (restored == FILE_OK && drawing.slot >= 0)
        m_restoredDrawings.emplace_back(static_cast<CNUBOView::Side>(record.pane), std::move(drawing));
    return restored;
}

void CWorkKeeper::PutBackDrawings()
{
    for (auto &[side, drawing] : m_restoredDrawings) {
        // Made before the entry is copied and destroyed at the end of each pass, so it spans the
        // whole change to that pane.
        const CPaneChange change(m_view, side);
        if (MEMORYIMAGE *image = m_view.Image(side))
            static_cast<void>(CopyEntry(*image, DATAKIND_GLYPH, drawing.slot, drawing.entry));
    }
    m_restoredDrawings.clear();
}

} // namespace nubo
