#include "COverwriteDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/StringTable.h"

namespace nubo {

namespace {
constexpr int kCaptionId = 3303;
constexpr int kYesId = 3304;
constexpr int kAllId = 3305;
constexpr int kNoId = 3306;
constexpr int kCancelId = 3307;
} // namespace

COverwriteDlg::COverwriteDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("135"));
    setWindowTitle(QString::fromStdString(LoadString(kCaptionId)));
    auto *layout = new QVBoxLayout(this);
    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QString::number(kMessageId));
    layout->addWidget(m_pMessage);
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    AddButton(1, kYesId, 0);
    AddButton(3, kAllId, 1);
    AddButton(4, kNoId, 2);
    AddButton(2, kCancelId, 3);
    for (const auto &button : m_buttons)
        row->addWidget(button.second);
    Button(1)->setDefault(true);
}

int COverwriteDlg::Run()
{
    exec();
    return m_nResult;
}

QPushButton *COverwriteDlg::Button(int id) const
{
    for (const auto &button : m_buttons)
        if (button.first == id)
            return button.second;
    return nullptr;
}

void COverwriteDlg::reject()
{
    Finish(3);
}

void COverwriteDlg::showEvent(QShowEvent *event)
{
    m_pMessage->setText(m_strMessage);
    m_pMessage->setAccessibleName(m_strMessage);
    QDialog::showEvent(event);
}

void COverwriteDlg::AddButton(int id, int stringId, int result)
{
    auto *button = new QPushButton(QString::fromStdString(LoadString(stringId)), this);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, result]() { Finish(result); });
    m_buttons.append({id, button});
}

void COverwriteDlg::Finish(int result)
{
    m_nResult = result;
    done(result == 3 ? QDialog::Rejected : QDialog::Accepted);
}

} // namespace nubo
