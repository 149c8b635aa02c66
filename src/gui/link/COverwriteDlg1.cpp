/*
 * Sets up the question for a used name slot, with the skip and stop results of the four-button
 * question.
 */
#include "COverwriteDlg1.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "link/LinkErrorText.h"

namespace nubo {

namespace {
constexpr int kOkId = 3308;
constexpr int kCancelId = 3307;
} // namespace

COverwriteDlg1::COverwriteDlg1(QWidget *parent)
    : COverwriteQuestion(QStringLiteral("422"), kMessageId, 2, parent)
{
    m_strMessage = QString::fromStdString(NameSlotUsedText());
    // Added before the buttons, the stretch pushes them to the right end.
    m_pButtonRow->addStretch();
    AddButton(4, kOkId, 2)->setDefault(true);
    AddButton(2, kCancelId, 3);
}

} // namespace nubo
