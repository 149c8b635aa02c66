#include "CPaneChange.h"

namespace nubo {

CPaneChange::CPaneChange(CNUBOView &view, CNUBOView::Side side)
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
    if (m_pHistory)
        m_pHistory->EndChange(*m_pImage);
}

} // namespace nubo
