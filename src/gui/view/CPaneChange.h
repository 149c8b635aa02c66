#pragma once

// One change of a pane's image, recorded as one undo step: made on the stack around the code that
// changes the image, it brackets that code in the pane's history. The printer pane keeps no history
// (its changes are written to the printer at once), so there it records nothing. Brackets of the same
// pane may nest; the outermost makes the step. A change that altered no slot leaves the pane's
// modified mark as it was before it. When the step made the history drop its oldest steps (it keeps
// a bounded number and size), the status bar says so.

#include "view/CNUBOView.h"

namespace nubo {

class CPaneChange {
public:
    CPaneChange(CNUBOView &view, CNUBOView::Side side);
    ~CPaneChange();
    CPaneChange(const CPaneChange &) = delete;
    CPaneChange &operator=(const CPaneChange &) = delete;

private:
    CNUBOView &m_view;
    CNUBOView::Side m_side;
    CImageHistory *m_pHistory = nullptr;
    MEMORYIMAGE *m_pImage = nullptr;
};

} // namespace nubo
