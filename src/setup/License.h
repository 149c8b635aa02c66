#pragma once

#include "SetUpDialog.h"

namespace nubo::setup {

class CAgreementView;
class CBitmapButton;

// Dialog 145, the agreement page: the licence agreement in a read-only view, "AGREE" (IDOK) and
// "DISAGREE" (IDCANCEL). Enter agrees unless "DISAGREE" has the focus. The dialog keeps the size of its
// template, 331 × 202 dialog units.
class CLicense : public CSetUpDialog {
    Q_OBJECT

public:
    explicit CLicense(QWidget *pParent = nullptr);

    // The agreement text built into the program.
    static QString AgreementText();

protected:
    void OnEnter(QWidget *pFocus) override;

private:
    CBitmapButton *m_pDisagree;
    CBitmapButton *m_pAgree;
    CAgreementView *m_pAgreement;
};

} // namespace nubo::setup
