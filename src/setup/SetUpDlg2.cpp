/*
 * Builds the removal page from two picture buttons; a click or Enter ends it with the result that
 * CSetUpApp's removal sequence tests.
 */
#include "SetUpDlg2.h"

#include "BitmapButton.h"
#include "SetUpIds.h"
#include "SetUpStrings.h"

namespace nubo::setup {

CSetUpDlg2::CSetUpDlg2(QWidget *pParent)
    : CSetUpDialog(IDD_SETUP_REMOVE, QStringLiteral("bitmap144"), pParent),
      m_pDelete(new CBitmapButton(QStringLiteral("DELETE"), CSetUpStrings::Load(IDS_NAME_DELETE), this)),
      m_pCancel(new CBitmapButton(QStringLiteral("CANCEL"), CSetUpStrings::Load(IDS_NAME_CANCEL), this))
{
    setFixedSize(kPictureSize);
    m_pDelete->move(245, 133);
    m_pCancel->move(476, 294);
    setTabOrder(m_pDelete, m_pCancel);
    connect(m_pDelete, &CBitmapButton::clicked, this, [this] { done(ID_REMOVE); });
    connect(m_pCancel, &CBitmapButton::clicked, this, [this] { done(IDCANCEL); });
    m_pCancel->setFocus();
}

void CSetUpDlg2::OnEnter(QWidget *pFocus)
{
    // Removal needs the focus on its own button; any other focus, or none, cancels.
    done(pFocus == m_pDelete ? ID_REMOVE : IDCANCEL);
}

} // namespace nubo::setup
