/*
 * Builds the first installation page from two picture buttons; a click or Enter ends it with the
 * result that CSetUpApp's installation sequence tests.
 */
#include "SetUpDlg1.h"

#include "BitmapButton.h"
#include "SetUpIds.h"
#include "SetUpStrings.h"

namespace nubo::setup {

CSetUpDlg1::CSetUpDlg1(QWidget *pParent)
    : CSetUpDialog(IDD_SETUP_INSTALL, QStringLiteral("bitmap129"), pParent),
      m_pMaint(new CBitmapButton(QStringLiteral("MAINT"), CSetUpStrings::Load(IDS_NAME_MAINT), this)),
      m_pCancel(new CBitmapButton(QStringLiteral("CANCEL"), CSetUpStrings::Load(IDS_NAME_CANCEL), this))
{
    setFixedSize(kPictureSize);
    m_pMaint->move(510, 134);
    m_pCancel->move(476, 294);
    setTabOrder(m_pMaint, m_pCancel);
    connect(m_pMaint, &CBitmapButton::clicked, this, [this] { done(ID_GO_TO_AGREEMENT); });
    connect(m_pCancel, &CBitmapButton::clicked, this, [this] { done(IDCANCEL); });
    // Enter right after opening therefore goes on to the agreement.
    m_pMaint->setFocus();
}

void CSetUpDlg1::OnEnter(QWidget *pFocus)
{
    // Any other focus, or none at all, counts as cancel.
    done(pFocus == m_pMaint ? ID_GO_TO_AGREEMENT : IDCANCEL);
}

} // namespace nubo::setup
