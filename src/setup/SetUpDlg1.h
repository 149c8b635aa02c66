#pragma once

#include "SetUpDialog.h"

namespace nubo::setup {

class CBitmapButton;

// Dialog 133, the first page of an installation: "MAINT" goes on to the agreement page
// (ID_GO_TO_AGREEMENT), "CANCEL" ends SetUp.
class CSetUpDlg1 : public CSetUpDialog {
    Q_OBJECT

public:
    explicit CSetUpDlg1(QWidget *pParent = nullptr);

protected:
    void OnEnter(QWidget *pFocus) override;

private:
    CBitmapButton *m_pMaint;
    CBitmapButton *m_pCancel;
};

} // namespace nubo::setup
