#pragma once

// String ids of the texts of editing one entry (resources/strings/entries.tsv).

namespace nubo {

constexpr int IDS_ENTRY_REFUSED_CHAR = 6000;       // a character without a code-page-932 form (%1)
constexpr int IDS_ENTRY_CONTROL_CHAR = 6001;       // a control character
constexpr int IDS_ENTRY_TOO_LONG = 6002;           // longer than the column takes (%1 = limit)
constexpr int IDS_ENTRY_POSTAL_CHARS = 6003;       // a postal code with other characters than digits
constexpr int IDS_ENTRY_POSTAL_DIGITS = 6004;      // a postal code of more than seven digits
constexpr int IDS_ENTRY_BARCODE_CHARS = 6005;      // a customer barcode with other characters
constexpr int IDS_ENTRY_CHARS_LEFT = 6006;         // characters left (%1)
constexpr int IDS_ENTRY_GROUP_RANGE = 6007;        // a group number outside 0-9
constexpr int IDS_ENTRY_SLOT_RANGE = 6008;         // a slot outside 1..%1
constexpr int IDS_ENTRY_FIELD_MESSAGE = 6009;      // "%1: %2": a field's name and what is wrong with it
constexpr int IDS_ADDRESS_FIELD_LABEL = 6010;      // 6010-6016: the address columns in field order
constexpr int IDS_ENTRY_UNDISPLAYABLE_CHAR = 6030; // a character the lists show as "■" (%1)
constexpr int IDS_NAME_FIELD_LABEL = 6020;         // 6020-6023: the name columns in field order

} // namespace nubo
