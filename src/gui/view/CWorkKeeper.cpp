#include "CWorkKeeper.h"

#include "app/StringIds.h"
#include "app/StringTable.h"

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
        if (!HoldsUnsavedWork(side) || m_declined[side] || (!m_changed[side] && m_store.Keeps(side)))
            continue;
        if (m_store.Keep(side, *m_view.Image(side), m_view.CurrentKind()) == FILE_OK) {
            m_changed[side] = false;
            m_failureShown = false;
        } else if (!m_failureShown) {
            m_failureShown = true;
            m_view.ShowStatusText(QString::fromStdString(LoadString(IDS_KEEPING_FAILED)));
        }
    }
}

void CWorkKeeper::Sync()
{
    for (const CNUBOView::Side side : {CNUBOView::Left, CNUBOView::Right})
        if (!HoldsUnsavedWork(side)) {
            m_store.Remove(side);
            m_changed[side] = false;
            m_declined[side] = false;
        }
}

void CWorkKeeper::Declined(CNUBOView::Side side)
{
    m_store.Remove(side);
    m_changed[side] = false;
    m_declined[side] = true;
}

void CWorkKeeper::RemoveAll()
{
    m_timer.stop();
    m_changed[0] = m_changed[1] = false;
    m_store.RemoveAll();
}

} // namespace nubo
