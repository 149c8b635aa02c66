#pragma once

// The locks of the documents the panes show: each open document is locked beside it, so that other
// programs and PCs see that it is open, or opened read-only when someone else has it open (the pane
// then saves it only under another name).

#include <string>

#include "model/CDocumentLock.h"
#include "model/MemoryImage.h"
#include "view/CNUBOView.h"

namespace nubo {

class AppState;

class CDocumentLocks {
public:
    using Side = CNUBOView::Side;

    CDocumentLocks(CNUBOView &view, AppState &state);

    // Before a document is opened into a pane: when another user, PC or running program has it open,
    // asks whether to open it read-only. False when the user cancelled.
    bool Ask(const std::string &path, bool &readOnly) const;
    // The lock of each pane follows the document it shows: released when the pane shows another one
    // (or none), taken for the new one unless it was opened read-only.
    void Sync();
    // The pane shows a document opened read-only: it is saved only under another name.
    bool IsReadOnly(const MEMORYIMAGE &image) const;
    // The document a pane shows read-only (empty when none); set when it is opened so.
    const std::string &ReadOnly(Side side) const { return m_readOnly[side]; }
    void SetReadOnly(Side side, const std::string &path) { m_readOnly[side] = path; }

private:
    CNUBOView &m_view;
    AppState &m_state;
    CDocumentLock m_locks[2];
    std::string m_readOnly[2];
};

} // namespace nubo
