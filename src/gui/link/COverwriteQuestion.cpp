/*
 * Asks one question modally and turns the clicked button into a number. A derived constructor
 * fills the row through AddButton; a click or Escape then goes through Finish, which stores the
 * answer before the dialog ends, so Run can read it once exec returns.
 */
#include "COverwriteQuestion.h"

#include "app/StringIds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CCommandTable.h"
#include "app/TableText.h"

namespace nubo {

namespace {
constexpr int kStopResult = 3;
} // namespace

COverwriteQuestion::COverwriteQuestion(const QString &objectName, int messageId, int initialResult,
                                       QWidget *parent)
    : QDialog(parent), m_nResult(initialResult)
{
    setObjectName(objectName);
    setWindowTitle(TableText(IDS_OVERWRITE_CAPTION));
    auto *layout = new QVBoxLayout(this);
    m_pMessage = new QLabel(this);
    CCommandTable::SetId(m_pMessage, messageId);
    layout->addWidget(m_pMessage);
    m_pButtonRow = new QHBoxLayout;
    layout->addLayout(m_pButtonRow);
}

int COverwriteQuestion::Run()
{
    exec();
    return m_nResult;
}

QPushButton *COverwriteQuestion::Button(int id) const
{
    for (const auto &button : m_buttons)
        if (button.first == id)
            return button.second;
    return nullptr;
}

void COverwriteQuestion::reject()
{
    Finish(kStopResult);
}

void COverwriteQuestion::showEvent(QShowEvent *event)
{
    // The label is filled only now, so a message set at any time between construction and showing
    // is the one displayed.
    m_pMessage->setText(m_strMessage);
    m_pMessage->setAccessibleName(m_strMessage);
    QDialog::showEvent(event);
}

QPushButton *COverwriteQuestion::AddButton(int id, int stringId, int result)
{
    auto *button = new QPushButton(TableText(stringId), this);
    CCommandTable::SetId(button, id);
    // With auto-default off, Enter presses the button made default even while another one has the
    // focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, result]() { Finish(result); });
    m_buttons.append({id, button});
    m_pButtonRow->addWidget(button);
    return button;
}

void COverwriteQuestion::Finish(int result)
{
    m_nResult = result;
    // Only result 3 closes the dialog as rejected; 2, which leaves the slot alone, still counts as
    // accepted.
    done(result == kStopResult ? QDialog::Rejected : QDialog::Accepted);
}

} // namespace nubo
