#pragma once

#include "SetUpDialog.h"

namespace nubo::setup {

class CBitmapButton;

// Dialog 134, shown when NUBO is installed: "DELETE" removes it (ID_REMOVE), "CANCEL" ends SetUp.
// The focus starts on "CANCEL", so that Enter alone never removes anything.
class CSetUpDlg2 : public CSetUpDialog {
    Q_OBJECT

public:
    explicit CSetUpDlg2(QWidget *pParent = nullptr);

protected:
    void OnEnter(QWidget *pFocus) override;

private:
    CBitmapButton *m_pDelete;
    CBitmapButton *m_pCancel;
};

} // namespace nubo::setup
