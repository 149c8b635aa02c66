#include "CPaneChange.h"

#include "app/StringTable.h"

namespace nubo {

namespace {

constexpr int kStepsDroppedId = 5500;

} // namespace

CPaneChange::CPaneChange(CNUBOView &view, CNUBOView::Side side) : m_view(view)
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
        m_view.ShowStatusText(QString::fromStdString(LoadString(kStepsDroppedId)));
}

} // namespace nubo
