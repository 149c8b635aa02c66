#pragma once

// One change of a pane's image, recorded as one undo step: made on the stack around the code that
// changes the image, it brackets that code in the pane's model (CPaneModel), which records the step,
// sets the modified mark when a slot changed and announces the change when the bracket ends. The
// printer pane keeps no history (its changes are written to the printer at once), so there it only
// announces. Brackets of the same pane may nest; the outermost makes the step. When the step made the
// history drop its oldest steps (it keeps a bounded number and size), the status bar says so.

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
    CPaneModel &m_model;
};

} // namespace nubo
