#pragma once

// Command and control ids of the main window. Every id keeps the number of the original design; the
// status-bar prompt and tool tip of a command or button are the strings with the same id.

namespace nubo {

enum CommandId : int {
    // Menus, toolbar and accelerators.
    ID_FILE_NEW_NUBO = 32772,     // 新規作成
    ID_EDIT_DELETE = 32775,       // 削除
    ID_VIEW_REFRESH = 32776,      // 最新の情報に更新
    ID_HELP_WEBPAGE = 32777,      // ZENKOR Webページ
    ID_ADDRESS_READ = 32790,      // あて名データ読み込み
    ID_ADDRESS_SAVE = 32791,      // あて名データ保存
    ID_NAME_READ = 32792,         // 名前データ読み込み
    ID_NAME_SAVE = 32793,         // 名前データ保存
    ID_EDIT_TRANSFER_ALL = 32794, // 全転送
    ID_FILE_OPEN_PRINTER = 32800, // 開く ▸ 「ORBEL」PRO本体
    ID_FILE_OPEN_PC = 32801,      // 開く ▸ PCデータファイル
    ID_HELP_F1 = 32836,           // F1: nothing
    ID_VIEW_TOOLBAR_NUBO = 32943, // ツール バー

    // 本体データの復元...
    ID_FILE_RESTORE_PRINTER = 32960,
    // 本体の選択... and 複数の本体へ転送... (their prompts are the strings with these ids)
    ID_FILE_CHOOSE_PRINTER = 5402,
    ID_FILE_WRITE_SEVERAL = 5404,
    // データの編集... (its prompt is the string with this id)
    ID_EDIT_ENTRY = 6056,
    ID_FILE_NEW = 57600, // the framework's own new document (no menu item)
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_MRU_FILE1 = 57616, // the recent files' first item; the other four follow
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643, // 元に戻す
    ID_EDIT_REDO = 57644, // やり直し
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57667,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_HELP_INDEX = 57671,

    // Status bar panes.
    ID_INDICATOR_KANA = 59142,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
    ID_INDICATOR_KIND = 59143,
    ID_INDICATOR_PRINTER = 5409, // the current printer
};

// Controls of the main form.
enum ControlId : int {
    IDC_LIST_LEFT = 1000,
    IDC_LIST_RIGHT = 1005,
    IDC_OPEN_LEFT = 1029,
    IDC_PREVIEW_LEFT = 1030,
    IDC_READ_PRINTER = 1031,
    IDC_OPEN_RIGHT = 1032,
    IDC_PREVIEW_RIGHT = 1033,
    IDC_GLYPH_EDIT = 1038,
    IDC_KIND_FILE = 1040,
    IDC_KIND_ADDRESS = 1041,
    IDC_KIND_NAME = 1042,
    IDC_KIND_GLYPH = 1043,
    IDC_LABEL_LEFT = 1047,
    IDC_LABEL_RIGHT = 1048,
    IDC_TRANSFER = 1061,
    IDC_COPY = 1062,
    IDC_PASTE = 1063,
    IDC_CONTAINER_LEFT = 1066,
    IDC_CONTAINER_RIGHT = 1067,
    IDC_ADDRESS_LEFT = 1076,
    IDC_ADDRESS_RIGHT = 1077,
};

// Help contexts: a command's topic is kHelpCommandBase + its id, a control's kHelpControlBase + its
// id, a window's kHelpResourceBase + its resource id.
constexpr unsigned kHelpCommandBase = 0x10000;
constexpr unsigned kHelpResourceBase = 0x20000;
constexpr unsigned kHelpControlBase = 0x50000;
constexpr int kMainFrameResource = 128;

// Help request commands.
constexpr int HELP_CONTEXT = 1;
constexpr int HELP_CONTENTS = 3;
constexpr int HELP_HELPONHELP = 4;
constexpr int HELP_FINDER = 11;

} // namespace nubo
