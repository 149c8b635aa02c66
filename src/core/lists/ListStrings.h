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
constexpr int IDS_IMPORT_CHECK_TITLE = 4901;      // "読み込みの確認"
constexpr int IDS_IMPORT_ENCODING_LABEL = 4902;   // "文字コード"
constexpr int IDS_IMPORT_ENCODING_AUTO = 4903;    // "自動判別"
constexpr int IDS_IMPORT_ENCODING_CP932 = 4904;   // "Shift_JIS"
constexpr int IDS_IMPORT_ENCODING_UTF8 = 4905;    // "UTF-8"
constexpr int IDS_IMPORT_PREVIEW = 4906;          // "プレビュー"
constexpr int IDS_IMPORT_DETECTED = 4907;         // detected encoding (%1)
constexpr int IDS_IMPORT_SEPARATOR = 4908;        // separator (%1)
constexpr int IDS_IMPORT_COMMA = 4909;            // "カンマ"
constexpr int IDS_IMPORT_TAB = 4910;              // "タブ"
constexpr int IDS_IMPORT_COUNT = 4911;            // rows imported (%1)
constexpr int IDS_IMPORT_COUNT_DROPPED = 4912;    // rows imported (%1) and dropped (%2)
constexpr int IDS_IMPORT_REPLACED = 4913;         // characters that become "■" (%1)
constexpr int IDS_IMPORT_SLOT_COLUMN = 4914;      // "番号"
constexpr int IDS_IMPORT_REPLACED_CELL = 4915;    // note on a cell with such characters
constexpr int IDS_IMPORT_SPREADSHEET = 4916;      // "Excelﾌｧｲﾙ": the encoding of a workbook
constexpr int IDS_IMPORT_OK = 4917;               // "OK"
constexpr int IDS_IMPORT_CANCEL = 4918;           // "ｷｬﾝｾﾙ"
constexpr int IDS_LIST_EXPORT_UTF8_FILTER = 4919; // the fifth save type, "CSV(UTF-8)ﾌｧｲﾙ(*.csv)"
constexpr int IDS_CONTENTS_LABEL = 4601;     // "内容"
constexpr int IDS_CONTENTS_FILE = 4602;      // "ファイル"
constexpr int IDS_CONTENTS_ADDRESS = 4603;   // "あて名"
constexpr int IDS_CONTENTS_NAME = 4604;      // "名前"
constexpr int IDS_CONTENTS_GLYPH = 4605;     // "外字"
constexpr int IDS_CONTENTS_SEPARATOR = 4606; // "／"

} // namespace nubo
