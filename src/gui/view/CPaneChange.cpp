#include "CPaneChange.h"
#include "app/TableText.h"

#include "app/StringIds.h"
#include "app/StringTable.h"

namespace nubo {

CPaneChange::CPaneChange(CNUBOView &view, CNUBOView::Side side) : m_view(view), m_model(view.Model(side))
{
    m_model.BeginChange();
}

CPaneChange::~CPaneChange()
{
    m_model.EndChange();
    // The history keeps a bounded number of steps and bytes; the user learns when the oldest went.
    if (m_model.History().DroppedSteps() > 0)
        m_view.ShowStatusText(TableText(IDS_STEPS_DROPPED));
}

} // namespace nubo
