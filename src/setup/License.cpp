/*
 * Builds the agreement page from two picture buttons and a text view, and turns the user's choice
 * into the dialog's result code. A click ends the dialog from the connected handlers, the Enter
 * key from OnEnter.
 */
#include "License.h"

#include "AgreementView.h"
#include "BitmapButton.h"
#include "SetUpIds.h"
#include "SetUpStrings.h"

#include <QFile>
#include <QFont>

namespace nubo::setup {

namespace {

// The template, in dialog units.
const QRect kDialogUnits(0, 0, 331, 202);
const QRect kAgreementUnits(12, 36, 307, 134);
const QPoint kAgreeUnits(218, 180);
const QPoint kDisagreeUnits(272, 180);

QPoint MapDialogPoint(const QPoint &units)
{
    // A point travels as the corner of an empty rectangle, since the mapping takes rectangles.
    return CSetUpDialog::MapDialogRect(QRect(units, QSize(0, 0))).topLeft();
}

} // namespace

CLicense::CLicense(QWidget *pParent)
    : CSetUpDialog(IDD_LICENSE, QStringLiteral("bitmap158"), pParent),
      m_pDisagree(
          new CBitmapButton(QStringLiteral("DISAGREE"), CSetUpStrings::Load(IDS_NAME_DISAGREE), this)),
      m_pAgree(new CBitmapButton(QStringLiteral("AGREE"), CSetUpStrings::Load(IDS_NAME_AGREE), this)),
      m_pAgreement(new CAgreementView(this))
{
    setFixedSize(MapDialogRect(kDialogUnits).size());
    // The buttons are moved but not sized: CBitmapButton has already fixed its size from its
    // picture.
    m_pAgree->move(MapDialogPoint(kAgreeUnits));
    m_pDisagree->move(MapDialogPoint(kDisagreeUnits));

    m_pAgreement->setObjectName(QStringLiteral("agreement%1").arg(IDC_AGREEMENT));
    m_pAgreement->setAccessibleName(CSetUpStrings::Load(IDS_NAME_AGREEMENT));
    m_pAgreement->setGeometry(MapDialogRect(kAgreementUnits));
    QFont font(QStringLiteral("IPAPGothic"));
    // The second family stands in where the first is not installed.
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    font.setPointSize(9);
    m_pAgreement->setFont(font);
    // Set as plain text, so a character such as < is shown and not read as markup.
    m_pAgreement->setPlainText(AgreementText());

    // The buttons were created before the view, so the tab order is set by hand: text, AGREE,
    // DISAGREE.
    setTabOrder(m_pAgreement, m_pAgree);
    setTabOrder(m_pAgree, m_pDisagree);
    connect(m_pAgree, &CBitmapButton::clicked, this, [this] { done(IDOK); });
    connect(m_pDisagree, &CBitmapButton::clicked, this, [this] { done(IDCANCEL); });
    m_pAgreement->setFocus();
}

QString CLicense::AgreementText()
{
    QFile file(QStringLiteral(":/setup/agreement.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

void CLicense::OnEnter(QWidget *pFocus)
{
    // A null pFocus, or the focus in the text, also counts as agreeing.
    done(pFocus == m_pDisagree ? IDCANCEL : IDOK);
}

} // namespace nubo::setup
