/*
 * Builds the two-answer question for a used name slot; OK gives 2 and cancel 3, never 0 or 1.
 */
#include "COverwriteDlg1.h"

#include "app/StringIds.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "link/LinkErrorText.h"

namespace nubo {

COverwriteDlg1::COverwriteDlg1(QWidget *parent)
    : COverwriteQuestion(QStringLiteral("422"), kMessageId, 2, parent)
{
    m_strMessage = QString::fromStdString(NameSlotUsedText());
    // Added before the buttons, the stretch pushes them to the row's end.
    m_pButtonRow->addStretch();
    AddButton(4, IDS_BUTTON_OK, 2)->setDefault(true);
    AddButton(2, IDS_BUTTON_CANCEL, 3);
}

} // namespace nubo
