/*
 * Shows questions and SetUp's pages as modal Qt windows and returns the outcome as an integer
 * code.
 */
#include "WindowPrompter.h"

#include "License.h"
#include "SetUpDlg1.h"
#include "SetUpDlg2.h"
#include "SetUpIds.h"
#include "SetUpStrings.h"

#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace nubo::setup {

namespace {

QMessageBox::Icon BoxIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Information:
        break;
    }
    // Information leaves the switch by break, so a value outside the enumeration gets this icon
    // too.
    return QMessageBox::Information;
}

} // namespace

int CWindowPrompter::Ask(const QString &strText, PromptButtons buttons, PromptIcon icon)
{
    QMessageBox box(BoxIcon(icon), CSetUpStrings::Load(IDS_CAPTION), strText);
    QPushButton *pOk = box.addButton(CSetUpStrings::Load(IDS_BUTTON_OK), QMessageBox::AcceptRole);
    QPushButton *pCancel = nullptr;
    if (buttons == PromptButtons::OkCancel) {
        pCancel = box.addButton(CSetUpStrings::Load(IDS_BUTTON_CANCEL), QMessageBox::RejectRole);
        box.setEscapeButton(pCancel);
    } else {
        // Without a Cancel button, Escape and closing the window count as OK, so a plain message
        // returns IDOK however it is dismissed.
        box.setEscapeButton(pOk);
    }
    box.setDefaultButton(pOk);
    box.exec();
    // The buttons belong to box, so the comparison has to be made while box still exists.
    return box.clickedButton() == pOk ? IDOK : IDCANCEL;
}

int CWindowPrompter::ShowPage(int nTemplate)
{
    std::unique_ptr<CSetUpDialog> dialog;
    switch (nTemplate) {
    case IDD_SETUP_INSTALL:
        dialog = std::make_unique<CSetUpDlg1>();
        break;
    case IDD_SETUP_REMOVE:
        dialog = std::make_unique<CSetUpDlg2>();
        break;
    case IDD_LICENSE:
        dialog = std::make_unique<CLicense>();
        break;
    default:
        // An unknown template shows nothing and counts as cancelled.
        return IDCANCEL;
    }
    return dialog->exec();
}

} // namespace nubo::setup
