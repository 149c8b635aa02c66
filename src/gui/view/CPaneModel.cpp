#include "CPaneModel.h"

namespace nubo {

CPaneModel::CPaneModel(QObject *parent) : QObject(parent) {}

void CPaneModel::BeginChange()
{
    // Whether the bracket records is decided by its outermost part, so that history brackets always
    // pair up even when the pane becomes the printer pane inside.
    if (m_nOpen++ == 0) {
        m_bSavedInChange = false;
        m_bRecording = m_pImage && !m_bPrinter;
    }
    if (m_bRecording)
        m_history.BeginChange(*m_pImage);
}

void CPaneModel::EndChange()
{
    if (m_nOpen == 0)
        return;
    --m_nOpen;
    if (!m_bRecording) {
        // The printer pane keeps no steps, so nothing waits for the outermost bracket: what the printer
        // holds now is shown at once.
        Announce(What::Entries, {});
        return;
    }
    const bool stepped = m_history.EndChange(*m_pImage);
    if (m_nOpen > 0)
        return;
    std::vector<std::pair<int, int>> changes;
    if (stepped) {
        changes = m_history.UndoSlots();
        // A new step is never the saved state, unless the save came after the change inside the
        // bracket.
        if (!m_bSavedInChange)
            m_pImage->bModified = 1;
    }
    Announce(What::Entries, changes);
}

bool CPaneModel::Undo()
{
    if (!m_pImage || m_bPrinter)
        return false;
    const bool done = m_history.Undo(*m_pImage);
    Announce(What::Entries, done ? m_history.RedoSlots() : std::vector<std::pair<int, int>>());
    return done;
}

bool CPaneModel::Redo()
{
    if (!m_pImage || m_bPrinter)
        return false;
    const bool done = m_history.Redo(*m_pImage);
    Announce(What::Entries, done ? m_history.UndoSlots() : std::vector<std::pair<int, int>>());
    return done;
}

void CPaneModel::MarkSaved()
{
    if (m_pImage)
        m_pImage->bModified = 0;
    m_bSavedInChange = m_nOpen > 0;
    Announce(What::Caption, {});
}

void CPaneModel::CaptionChanged()
{
    Announce(What::Caption, {});
}

void CPaneModel::ContentsReplaced()
{
    if (m_pImage)
        m_pImage->bModified = 0;
    Announce(What::Contents, {});
}

void CPaneModel::Announce(What what, const std::vector<std::pair<int, int>> &changes)
{
    ++m_nRevision;
    int kind = changes.empty() ? -1 : changes.front().first;
    QList<int> indexes;
    for (const auto &[k, index] : changes) {
        if (k != kind) {
            kind = -1;
            indexes.clear();
            break;
        }
        indexes.append(index);
    }
    emit changed(what, kind, indexes);
}

} // namespace nubo
