/*
 * Keeps one lock per pane in step with the document that pane shows, and asks what to do when
 * somebody else holds it. Ask only reports the choice and stores nothing, so a read-only choice
 * has to reach SetReadOnly before Sync runs, or Sync tries to lock the document like any other.
 * IsReadOnly answers from the path recorded that way.
 */
#include "CDocumentLocks.h"

#include "app/AppState.h"
#include "app/PathParts.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "safety/CSnapshotStore.h"

namespace nubo {

CDocumentLocks::CDocumentLocks(CNUBOView &view, AppState &state) : m_view(view), m_state(state) {}

bool CDocumentLocks::Ask(const std::string &path, bool &readOnly) const
{
    readOnly = false;
    if (!CDocumentLock::HeldByOthers(path))
        return true;
    // A lock that does not read (another program's, or damaged) names nobody, but may still mean that
    // someone has the document open.
    const std::optional<LockOwner> owner = CDocumentLock::ReadOwner(path);
    const std::string question =
        owner ? FormatString(IDS_LOCKED, {FileNameOf(path), owner->user, owner->host, owner->time})
              : FormatString(IDS_LOCKED_BY_UNKNOWN, {FileNameOf(path)});
    const int answer = GetPrompter().AskThree(
        question,
        {LoadString(IDS_READ_ONLY_BUTTON), LoadString(IDS_OPEN_BUTTON), LoadString(IDS_CANCEL_BUTTON)},
        PromptIcon::Exclamation);
    readOnly = answer == IDYES;
    return answer != IDCANCEL;
}

void CDocumentLocks::Sync()
{
    for (const Side side : {CNUBOView::Left, CNUBOView::Right}) {
        const MEMORYIMAGE *image = m_view.Image(side);
        // Stays empty for untitled data, the printer pane and snapshot files, which therefore get
        // no lock.
        std::string document;
        if (image && !image->bUntitled && !image->strPath.empty() &&
            !(side == CNUBOView::Right && m_view.RightIsPrinter()) &&
            !CSnapshotStore::IsSnapshotFile(m_state.m_strWorkDir, image->strPath))
            document = image->strPath;
        // A read-only mark lasts only while its pane shows that same path.
        if (document != m_readOnly[side])
            m_readOnly[side].clear();
        // Leaving early keeps a held lock in place instead of dropping and retaking it.
        if (document == m_locks[side].Document())
            continue;
        m_locks[side].Release();
        // A folder that takes no lock (a read-only share) still opens the document, unlocked.
        if (!document.empty() && m_readOnly[side].empty())
            static_cast<void>(m_locks[side].Take(document));
    }
}

bool CDocumentLocks::IsReadOnly(const MEMORYIMAGE &image) const
{
    for (const Side side : {CNUBOView::Left, CNUBOView::Right}) {
        // The image is matched by address, so a copy of a pane's image never counts as read-only.
        if (m_view.Image(side) == &image && !m_readOnly[side].empty() && m_readOnly[side] == image.strPath)
            return true;
    }
    return false;
}

} // namespace nubo
