#pragma once

// One address or name entry built from the texts of its fields, by the same rules a list import
// applies to each column: the full-width conversion, the postal code and barcode rules and the length
// limits. The list import converts its fields here and the editing of a single entry does too, so that
// the same texts always give the same stored bytes. While a field is typed, the builder also tells what
// the field will hold, how many characters are left and what is wrong with it.

#include "model/MemoryImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

// What the column's rule or limit took from a field's text.
enum class FieldLoss {
    None,
    Emptied, // the postal code or barcode rule left nothing of the text
    Cut,     // characters past the limit (or digits past the seventh of a postal code) were left out
};

// A field's text exactly as the slot stores it (code-page-932 bytes), with the byte offsets of the
// "■" that stand for characters the code page has no form for, and what the column's rule took.
struct ListPreviewField {
    std::string text;
    std::vector<size_t> substitutedAt;
    FieldLoss loss = FieldLoss::None;
};

// What keeps a typed field from being stored as it was typed.
enum class EntryFieldProblem {
    None,
    Refused,       // a character code page 932 has no form for
    Undisplayable, // a character of code page 932 that the entry lists and previews show as "■"
    Control,       // a tab, a line break or another control character
    TooLong,       // more characters than the column takes
    PostalCode,    // a postal code holding something other than digits and "－"
    PostalDigits,  // a postal code of more than seven digits
    Barcode,       // a customer barcode holding something other than digits, capitals and "－"
};

struct EntryFieldCheck {
    // What a list import of the same text would store (the rule's empty text, the cut-off text or
    // the "■" included), so that the field shows what the slot would hold.
    ListPreviewField stored;
    std::string shown; // the stored text as the entry lists show it (UTF-8)
    int charsLeft = 0; // full-width characters still free under the column's limit; below 0 when over
    EntryFieldProblem problem = EntryFieldProblem::None;
    std::string refused; // the refused character (UTF-8), for Refused and Undisplayable
    int limit = 0;       // the column's limit in full-width characters
    // The stored text holds codes the lists show as "■" (a user glyph's code): its
    // text typed again would store a real "■" for each, so the field is kept as it is stored. (The
    // printer's blanks, shown as blanks, may be typed over: a blank stays a blank.)
    bool kept = false;

    bool ok() const { return problem == EntryFieldProblem::None; }
    // Why the field cannot be stored, in the program's words; empty when it can.
    std::string Message() const;
};

class CEntryBuilder {
public:
    // An entry of kind DATAKIND_ADDRESS or DATAKIND_NAME with every field empty and group 0.
    explicit CEntryBuilder(int kind);

    int Kind() const { return m_nKind; }
    size_t FieldCount() const { return m_fields.size(); }

    // Starts from an existing entry: its group and, when the entry's records are built the way this
    // builder builds them, the stored bytes of its fields, so that fields not typed again keep them
    // exactly (its title and group name are not kept, as a list import does not keep them).
    // Another entry (one from the printer holding more than plain texts) gives its fields as the
    // entry lists show them, checked as if typed. False when the entry's fields were not taken as
    // stored.
    bool Load(const MEMORYENTRY &entry);

    // Sets a field from a typed text (UTF-8) and tells what it will hold. A field that breaks its rule
    // is kept, and keeps Build from building until it is typed again.
    EntryFieldCheck SetField(size_t field, std::string_view utf8);
    const EntryFieldCheck &Field(size_t field) const { return m_fields.at(field); }

    void SetGroup(uint16_t group) { m_wGroup = group; }
    uint16_t Group() const { return m_wGroup; }

    // The entry was not built the way this builder builds it and a field shows codes as "■" (a symbol,
    // a user glyph, single-byte codes): its texts typed again would lose those codes, so the entry is
    // kept as it is and Build refuses.
    bool KeptWhole() const { return m_bKeptWhole; }

    // The first field that breaks its rule, or none.
    std::optional<size_t> FirstProblem() const;
    // The texts the fields store.
    std::vector<std::string> StoredTexts() const;
    // Builds the entry with the group; false, with the entry unchanged, when a field breaks its rule,
    // the entry is kept whole, or memory ran out.
    bool Build(MEMORYENTRY &entry) const;

    // One field of a list line (code-page-932 bytes) after the full-width conversion, the column's rule
    // and its limit, as the import stores it.
    static ListPreviewField ImportField(int kind, size_t field, std::string_view raw);
    // The check of a typed field (UTF-8) of a kind.
    static EntryFieldCheck CheckField(int kind, size_t field, std::string_view utf8);
    // The address or name entry of the stored field texts; the entry's group is kept.
    static bool BuildEntry(int kind, const std::vector<std::string> &storedTexts, MEMORYENTRY &entry);

private:
    int m_nKind;
    std::vector<EntryFieldCheck> m_fields;
    uint16_t m_wGroup = 0;
    bool m_bKeptWhole = false;
};

// The column name of a field ("〒番号", "氏（読み）" …, UTF-8); empty for a field the kind has not.
std::string EntryFieldLabel(int kind, size_t field);

// A stored text (code-page-932 bytes) as the entry lists show it, in UTF-8: the printer's blanks as
// blanks, codes they cannot show as "■".
std::string ShownFieldText(std::string_view stored);

} // namespace nubo
