#include "CPaneChange.h"

#include "app/StringIds.h"
#include "app/StringTable.h"
#include "view/CWorkKeeper.h"

namespace nubo {

CPaneChange::CPaneChange(CNUBOView &view, CNUBOView::Side side) : m_view(view), m_side(side)
{
    MEMORYIMAGE *image = view.Image(side);
    if (!image || view.IsPrinterSide(side))
        return;
    m_pHistory = &view.History(side);
    m_pImage = image;
    m_pHistory->BeginChange(*m_pImage);
}

CPaneChange::~CPaneChange()
{
    if (!m_pHistory)
        return;
    m_pHistory->EndChange(*m_pImage);
    // The history keeps a bounded number of steps and bytes; the user learns when the oldest went.
    if (m_pHistory->DroppedSteps() > 0)
        m_view.ShowStatusText(QString::fromStdString(LoadString(IDS_STEPS_DROPPED)));
    // The unsaved work is kept a little later, once the changes pause.
    if (CWorkKeeper *keeper = CWorkKeeper::Of(m_view))
        keeper->Changed(m_side);
}

} // namespace nubo
