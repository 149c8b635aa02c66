#pragma once

// String ids of the list commands' texts (resources/strings/lists.tsv).

namespace nubo {

constexpr int IDS_LIST_IMPORT_FILTER = 197;   // filter of the list-import dialog
constexpr int IDS_LIST_EXPORT_FILTER = 232;   // filter of the list-save dialog
constexpr int IDS_LIST_READ_FAILED = 4401;    // "読み込みができませんでした。"
constexpr int IDS_LIST_NO_DATA = 4402;        // "保存するデータがありません。"
constexpr int IDS_ADDRESS_SAVE_FAILED = 4403; // "保存ができませんでした"
constexpr int IDS_NAME_SAVE_FAILED = 4404;    // "保存ができませんでした。"
constexpr int IDS_LIST_REPLACED_CHARS = 4405; // characters an import turned into "■" (%1 = count)
constexpr int IDS_ADDRESS_IMPORT_TITLE = 4406;
constexpr int IDS_NAME_IMPORT_TITLE = 4407;
constexpr int IDS_ADDRESS_EXPORT_TITLE = 4408;
constexpr int IDS_NAME_EXPORT_TITLE = 4409;
constexpr int IDS_CONTENTS_LABEL = 4601;     // "内容"
constexpr int IDS_CONTENTS_FILE = 4602;      // "ファイル"
constexpr int IDS_CONTENTS_ADDRESS = 4603;   // "あて名"
constexpr int IDS_CONTENTS_NAME = 4604;      // "名前"
constexpr int IDS_CONTENTS_GLYPH = 4605;     // "外字"
constexpr int IDS_CONTENTS_SEPARATOR = 4606; // "／"

} // namespace nubo
