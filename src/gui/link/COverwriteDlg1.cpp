#include "COverwriteDlg1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/StringTable.h"
#include "link/LinkErrorText.h"

namespace nubo {

namespace {
constexpr int kCaptionId = 3303;
constexpr int kOkId = 3308;
constexpr int kCancelId = 3307;
} // namespace

COverwriteDlg1::COverwriteDlg1(QWidget *parent)
    : QDialog(parent), m_strMessage(QString::fromStdString(NameSlotUsedText()))
{
    setObjectName(QStringLiteral("422"));
    setWindowTitle(QString::fromStdString(LoadString(kCaptionId)));
    auto *layout = new QVBoxLayout(this);
    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QString::number(kMessageId));
    layout->addWidget(m_pMessage);
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    m_pOk = new QPushButton(QString::fromStdString(LoadString(kOkId)), this);
    m_pOk->setObjectName(QStringLiteral("4"));
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(QString::fromStdString(LoadString(kCancelId)), this);
    m_pCancel->setObjectName(QStringLiteral("2"));
    m_pCancel->setAutoDefault(false);
    row->addStretch();
    row->addWidget(m_pOk);
    row->addWidget(m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, [this]() { Finish(2); });
    connect(m_pCancel, &QPushButton::clicked, this, [this]() { Finish(3); });
}

int COverwriteDlg1::Run()
{
    exec();
    return m_nResult;
}

QPushButton *COverwriteDlg1::Button(int id) const
{
    if (id == 4)
        return m_pOk;
    if (id == 2)
        return m_pCancel;
    return nullptr;
}

void COverwriteDlg1::reject()
{
    Finish(3);
}

void COverwriteDlg1::showEvent(QShowEvent *event)
{
    m_pMessage->setText(m_strMessage);
    m_pMessage->setAccessibleName(m_strMessage);
    QDialog::showEvent(event);
}

void COverwriteDlg1::Finish(int result)
{
    m_nResult = result;
    done(result == 3 ? QDialog::Rejected : QDialog::Accepted);
}

} // namespace nubo
