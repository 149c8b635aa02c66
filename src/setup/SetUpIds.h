#pragma once

// Ids of SetUp's dialogs, dialog results and texts, as the installer front end has always numbered them.

namespace nubo::setup {

// Dialog results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int ID_GO_TO_AGREEMENT = 32771; // dialog 133: go on to the agreement page
inline constexpr int ID_REMOVE = 32774;          // dialog 134: remove the installed NUBO

// Dialog templates.
inline constexpr int IDD_SETUP_INSTALL = 133;
inline constexpr int IDD_SETUP_REMOVE = 134;
inline constexpr int IDD_LICENSE = 145;

// Controls.
inline constexpr int IDC_MAINT = 1002;
inline constexpr int IDC_DELETE = 1005;
inline constexpr int IDC_DEFAULT = 1018;
inline constexpr int IDC_AGREEMENT = 1019;

// Texts of resources/strings/setup.tsv.
inline constexpr int IDS_OLD_VERSION = 1;
inline constexpr int IDS_NOT_TARGET_OS = 2;
inline constexpr int IDS_OTHER_PRODUCT = 3;
inline constexpr int IDS_CANNOT_START = 4;
inline constexpr int IDS_INSTALLER_FAILED = 5;
inline constexpr int IDS_CAPTION = 100;
inline constexpr int IDS_BUTTON_OK = 101;
inline constexpr int IDS_BUTTON_CANCEL = 102;
inline constexpr int IDS_NAME_MAINT = 110;
inline constexpr int IDS_NAME_CANCEL = 111;
inline constexpr int IDS_NAME_DELETE = 112;
inline constexpr int IDS_NAME_AGREE = 113;
inline constexpr int IDS_NAME_DISAGREE = 114;
inline constexpr int IDS_NAME_AGREEMENT = 115;

} // namespace nubo::setup
