#include "CEntryBuilder.h"

#include "FullWidthText.h"
#include "ListFieldRules.h"
#include "ListFieldSplitter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/Utf8Text.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"
#include "model/StoredFieldTexts.h"

#include <algorithm>

namespace nubo {

namespace {

constexpr size_t kPostalField = 0;
constexpr size_t kBarcodeField = 6;
constexpr size_t kPostalDigits = 7;
constexpr uint8_t kFieldIndexTag = 0x80;

// The column names of the fields, in field order.
constexpr int kAddressFieldLabels[kAddressFieldCount] = {
    IDS_ADDRESS_FIELD_POSTAL,  IDS_ADDRESS_FIELD_LINE1,      IDS_ADDRESS_FIELD_LINE2,
    IDS_ADDRESS_FIELD_COMPANY, IDS_ADDRESS_FIELD_DEPARTMENT, IDS_ADDRESS_FIELD_NAME,
    IDS_ADDRESS_FIELD_BARCODE};
constexpr int kNameFieldLabels[kNameFieldCount] = {IDS_NAME_FIELD_SURNAME, IDS_NAME_FIELD_GIVEN,
                                                   IDS_NAME_FIELD_SURNAME_READING,
                                                   IDS_NAME_FIELD_GIVEN_READING};

size_t FieldCountOf(int kind)
{
    return kind == DATAKIND_ADDRESS ? kAddressFieldCount : kind == DATAKIND_NAME ? kNameFieldCount : 0;
}

unsigned CodeAt(std::string_view text, size_t pos)
{
    return unsigned(static_cast<unsigned char>(text[pos])) << 8 | static_cast<unsigned char>(text[pos + 1]);
}

bool HasControlCharacter(std::string_view utf8)
{
    return std::any_of(utf8.begin(), utf8.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

// The first character of a typed text that code page 932 has no form for, as it was typed.
std::string FirstRefusedCharacter(std::string_view utf8)
{
    for (size_t pos = 0; pos < utf8.size();) {
        const Utf8Char ch = NextUtf8Char(utf8, pos);
        int unmappable = 0;
        Utf8ToListBytes(utf8.substr(0, pos + ch.length), &unmappable);
        if (unmappable > 0) {
            std::string shown;
            AppendUtf8(shown, ch.codePoint);
            return shown;
        }
        pos += ch.length;
    }
    return {};
}

// The first character of a converted text that the entry lists show as "■" without being one.
std::string FirstUndisplayableCharacter(std::string_view converted)
{
    for (size_t pos = 0; pos < converted.size();) {
        const size_t length = IsDoubleByteAt(converted, pos) ? 2 : 1;
        const std::string_view code = converted.substr(pos, length);
        if (length == 2 && CodeAt(code, 0) != kBlackSquare && ShownFieldText(code) == "■")
            return Cp932ToUtf8(code);
        pos += length;
    }
    return {};
}

// Whether a field's shown text (code-page-932 bytes) holds the "■" that stands for a code it cannot show.
bool ShowsSubstitute(std::string_view shown)
{
    for (size_t pos = 0; pos < shown.size();) {
        const size_t length = IsDoubleByteAt(shown, pos) ? 2 : 1;
        if (length == 2 && CodeAt(shown, pos) == kBlackSquare)
            return true;
        pos += length;
    }
    return false;
}

// What the postal code rule makes of a converted postal code that it would not take as it is: a
// character other than a digit or "－", or digits past the seventh, which the rule leaves out.
EntryFieldProblem PostalCodeProblem(std::string_view converted)
{
    size_t digits = 0;
    for (size_t pos = 0; pos < converted.size(); pos += 2) {
        if (!IsDoubleByteAt(converted, pos))
            return EntryFieldProblem::PostalCode;
        const unsigned code = CodeAt(converted, pos);
        if (code == kFullMinus)
            continue;
        if (code < kFullDigitZero || code >= kFullDigitZero + 10)
            return EntryFieldProblem::PostalCode;
        ++digits;
    }
    if (digits == 0 && !converted.empty())
        return EntryFieldProblem::PostalCode; // only "－": the rule keeps nothing of it
    return digits > kPostalDigits ? EntryFieldProblem::PostalDigits : EntryFieldProblem::None;
}

// A converted text without its full-width "－".
std::string WithoutMinus(std::string_view converted)
{
    std::string out;
    for (size_t pos = 0; pos < converted.size();) {
        const size_t length = IsDoubleByteAt(converted, pos) ? 2 : 1;
        if (length == 1 || CodeAt(converted, pos) != kFullMinus)
            out += converted.substr(pos, length);
        pos += length;
    }
    return out;
}

// Full-width characters left when `used` bytes of a limit of `limit` bytes are taken; below 0 by the
// characters too many.
int CharsLeft(size_t used, size_t limit)
{
    return used <= limit ? int((limit - used) / 2) : -int((used - limit + 1) / 2);
}

EntryFieldProblem RuleProblem(int kind, size_t field, const std::string &converted)
{
    if (kind == DATAKIND_ADDRESS && field == kPostalField)
        return PostalCodeProblem(converted);
    if (kind == DATAKIND_ADDRESS && field == kBarcodeField && !IsValidBarcode(converted))
        return EntryFieldProblem::Barcode;
    return converted.size() > ListFieldLimit(kind, field) ? EntryFieldProblem::TooLong
                                                          : EntryFieldProblem::None;
}

// A check for a text as it is stored, nothing typed.
EntryFieldCheck StoredCheck(int kind, size_t field, std::string stored)
{
    EntryFieldCheck check;
    check.limit = int(ListFieldLimit(kind, field) / 2);
    check.charsLeft = CharsLeft(stored.size(), ListFieldLimit(kind, field));
    check.shown = ShownFieldText(stored);
    check.stored.text = std::move(stored);
    return check;
}

// Whether two payloads have the same head and the same records (whatever their title and group name).
bool SameRecords(PayloadView a, PayloadView b)
{
    const PayloadPos aRecords = GetFirstRecord(a);
    const PayloadPos bRecords = GetFirstRecord(b);
    return aRecords && bRecords && a.size() >= 2 && b.size() >= 2 && a[0] == b[0] && a[1] == b[1] &&
           std::ranges::equal(a.subspan(*aRecords), b.subspan(*bRecords));
}

// The stored bytes of each field of an entry that holds its fields as the builders write them (one
// text after each field record, in index order); none for any other payload.
std::optional<std::vector<std::string>> BuiltFieldTexts(const MEMORYENTRY &entry, int kind)
{
    const PayloadView payload = entry.Payload();
    std::vector<std::string> texts;
    PayloadPos record = GetFirstFieldRecord(payload);
    while (record && !IsEndMark(payload, *record) && texts.size() < FieldCountOf(kind)) {
        const PayloadPos item = FindRecordItem(payload, *record, kFieldIndexTag);
        const PayloadPos size = RecordSize(payload, *record);
        if (payload[*record] != kFieldRecordType || !item || !size || *item + 2 >= payload.size() ||
            payload[*item + 2] != texts.size())
            return std::nullopt;
        const size_t text = *record + *size;
        const PayloadPos end = FindStringEnd(payload, text);
        if (!end)
            return std::nullopt;
        texts.push_back(StringAt(payload, text));
        record = *end + 2;
    }
    // Only an entry whose records the same texts build again byte for byte is taken as stored. Its
    // title and group name are not kept, as a list import does not keep them.
    MEMORYENTRY rebuilt;
    if (!CEntryBuilder::BuildEntry(kind, texts, rebuilt) || !SameRecords(payload, rebuilt.Payload()))
        return std::nullopt;
    texts.resize(FieldCountOf(kind));
    // The blank that keeps an empty record present is no text of its own.
    if (texts == StoredFieldTexts(kind, {}))
        return std::vector<std::string>(texts.size());
    return texts;
}

} // namespace

std::string EntryFieldCheck::Message() const
{
    switch (problem) {
    case EntryFieldProblem::None:
        return {};
    case EntryFieldProblem::Refused:
        return FormatString(IDS_FIELD_REFUSED_CHAR, {refused});
    case EntryFieldProblem::Undisplayable:
        return FormatString(IDS_FIELD_UNDISPLAYABLE_CHAR, {refused});
    case EntryFieldProblem::Control:
        return LoadString(IDS_FIELD_CONTROL_CHAR);
    case EntryFieldProblem::TooLong:
        return FormatString(IDS_FIELD_TOO_LONG, {std::to_string(limit)});
    case EntryFieldProblem::PostalCode:
        return LoadString(IDS_FIELD_POSTAL_CHARS);
    case EntryFieldProblem::PostalDigits:
        return LoadString(IDS_FIELD_POSTAL_DIGITS);
    case EntryFieldProblem::Barcode:
        return LoadString(IDS_FIELD_BARCODE_CHARS);
    }
    return {};
}

CEntryBuilder::CEntryBuilder(int kind) : m_nKind(kind)
{
    for (size_t f = 0; f < FieldCountOf(kind); ++f)
        m_fields.push_back(StoredCheck(kind, f, {}));
}

bool CEntryBuilder::Load(const MEMORYENTRY &entry)
{
    m_wGroup = entry.wGroup;
    if (const auto texts = BuiltFieldTexts(entry, m_nKind)) {
        for (size_t f = 0; f < m_fields.size(); ++f) {
            m_fields[f] = StoredCheck(m_nKind, f, (*texts)[f]);
            m_fields[f].kept = !FirstUndisplayableCharacter((*texts)[f]).empty();
        }
        return true;
    }
    for (size_t f = 0; f < m_fields.size(); ++f) {
        const std::string shown = GetFieldText(entry, int(f));
        SetField(f, Cp932ToUtf8(shown));
        if (ShowsSubstitute(shown)) {
            m_fields[f].kept = true;
            m_bKeptWhole = true;
        }
    }
    return false;
}

EntryFieldCheck CEntryBuilder::SetField(size_t field, std::string_view utf8)
{
    return m_fields.at(field) = CheckField(m_nKind, field, utf8);
}

std::optional<size_t> CEntryBuilder::FirstProblem() const
{
    for (size_t f = 0; f < m_fields.size(); ++f) {
        if (!m_fields[f].ok())
            return f;
    }
    return std::nullopt;
}

std::vector<std::string> CEntryBuilder::StoredTexts() const
{
    std::vector<std::string> texts;
    for (const EntryFieldCheck &field : m_fields)
        texts.push_back(field.stored.text);
    return texts;
}

bool CEntryBuilder::Build(MEMORYENTRY &entry) const
{
    if (m_bKeptWhole || FirstProblem())
        return false;
    MEMORYENTRY built;
    if (!BuildEntry(m_nKind, StoredTexts(), built))
        return false;
    built.wGroup = m_wGroup;
    entry = std::move(built);
    return true;
}

ListPreviewField CEntryBuilder::ImportField(int kind, size_t field, std::string_view raw)
{
    ListPreviewField out;
    out.text = ToFullWidth(raw, nullptr, &out.substitutedAt);
    if (kind == DATAKIND_ADDRESS && field == kPostalField) {
        const std::string converted = std::move(out.text);
        out.text = ApplyPostalCodeRule(converted); // digits and "－" only: no "■" survives
        out.substitutedAt.clear();
        // The rule places the "－" itself; only digits it leaves out are lost.
        if (WithoutMinus(out.text) != WithoutMinus(converted))
            out.loss = out.text.empty() ? FieldLoss::Emptied : FieldLoss::Cut;
    } else if (kind == DATAKIND_ADDRESS && field == kBarcodeField && !IsValidBarcode(out.text)) {
        out.text.clear();
        out.substitutedAt.clear();
        out.loss = FieldLoss::Emptied;
    }
    const size_t before = out.text.size();
    out.text = LimitBytes(out.text, ListFieldLimit(kind, field));
    if (out.text.size() < before)
        out.loss = FieldLoss::Cut;
    std::erase_if(out.substitutedAt, [&](size_t at) { return at >= out.text.size(); });
    return out;
}

EntryFieldCheck CEntryBuilder::CheckField(int kind, size_t field, std::string_view utf8)
{
    int unmappable = 0;
    const std::string raw = Utf8ToListBytes(utf8, &unmappable);
    const std::string converted = ToFullWidth(raw);
    // A list line holds at most kListFieldMaxBytes bytes of a field; the import converts only those.
    EntryFieldCheck check = StoredCheck(kind, field, {});
    check.stored = ImportField(kind, field, LimitBytes(raw, kListFieldMaxBytes));
    check.shown = ShownFieldText(check.stored.text);
    const bool postal = kind == DATAKIND_ADDRESS && field == kPostalField;
    check.charsLeft = CharsLeft(postal ? ApplyPostalCodeRule(converted).size() : converted.size(),
                                ListFieldLimit(kind, field));
    if (unmappable > 0) {
        check.problem = EntryFieldProblem::Refused;
        check.refused = FirstRefusedCharacter(utf8);
    } else if (std::string shown = FirstUndisplayableCharacter(converted); !shown.empty()) {
        check.problem = EntryFieldProblem::Undisplayable;
        check.refused = std::move(shown);
    } else if (HasControlCharacter(utf8)) {
        check.problem = EntryFieldProblem::Control;
    } else {
        check.problem = RuleProblem(kind, field, converted);
    }
    return check;
}

bool CEntryBuilder::BuildEntry(int kind, const std::vector<std::string> &storedTexts, MEMORYENTRY &entry)
{
    if (kind == DATAKIND_ADDRESS)
        return BuildAddressEntry(entry, storedTexts);
    return kind == DATAKIND_NAME && BuildNameEntry(entry, storedTexts);
}

std::string EntryFieldLabel(int kind, size_t field)
{
    if (field >= FieldCountOf(kind))
        return {};
    return LoadString(kind == DATAKIND_ADDRESS ? kAddressFieldLabels[field] : kNameFieldLabels[field]);
}

std::string ShownFieldText(std::string_view stored)
{
    std::string shown;
    for (size_t pos = 0; pos < stored.size();) {
        const size_t length = IsDoubleByteAt(stored, pos) ? 2 : 1;
        // Each code as the entry lists show it: the printer's blanks as blanks, codes outside the
        // displayable ranges as "■".
        const std::string code(stored.substr(pos, length));
        const PayloadView bytes(reinterpret_cast<const uint8_t *>(code.data()), code.size());
        shown += Cp932ToUtf8(length == 2 ? MakeDisplayText(bytes, 0).text : code);
        pos += length;
    }
    return shown;
}

} // namespace nubo
