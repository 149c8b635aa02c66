/*
 * Checks and cuts code-page-932 field texts, keeping no state between calls. The postal code and
 * barcode checks read a text as two-byte codes, high byte first, and refuse it at the first place
 * where IsDoubleByteAt finds no whole character. ListFieldLimit gives its limits in bytes, the
 * unit LimitBytes takes.
 */
#include "ListFieldRules.h"

#include "FullWidthText.h"
#include "ListFieldSplitter.h"
#include "model/MemoryImage.h"

namespace nubo {

namespace {

// Needs pos + 1 < text.size(); the callers make sure of it by asking IsDoubleByteAt first.
unsigned CodeAt(std::string_view text, size_t pos)
{
    return unsigned(static_cast<unsigned char>(text[pos])) << 8 | static_cast<unsigned char>(text[pos + 1]);
}

bool IsFullDigit(unsigned code)
{
    return code >= kFullDigitZero && code < kFullDigitZero + 10;
}

bool IsFullCapital(unsigned code)
{
    return code >= kFullLetterA && code < kFullLetterA + 26;
}

void AppendCode(std::string &out, unsigned code)
{
    out.push_back(char(code >> 8));
    out.push_back(char(code & 0xFF));
}

constexpr size_t kPostalChars = 8;
constexpr size_t kAddressLimits[kAddressFieldCount] = {8, 20, 20, 20, 20, 20, 20};
constexpr size_t kNameLimit = 7;

} // namespace

std::string ApplyPostalCodeRule(std::string_view field)
{
    std::string out;
    size_t digits = 0;
    size_t pos = 0;
    while (pos < field.size() && out.size() < kPostalChars * 2) {
        if (!IsDoubleByteAt(field, pos))
            return {};
        const unsigned code = CodeAt(field, pos);
        pos += 2;
        if (code == kFullMinus)
            continue;
        if (!IsFullDigit(code))
            return {};
        // The "－" waits for a fourth digit, so three digits alone stay without one. Seven digits
        // and the "－" make 8 × 2 = 16 bytes, which ends the loop.
        if (digits == 3)
            AppendCode(out, kFullMinus);
        AppendCode(out, code);
        ++digits;
    }
    return out;
}

bool IsValidBarcode(std::string_view field)
{
    for (size_t pos = 0; pos < field.size(); pos += 2) {
        if (!IsDoubleByteAt(field, pos))
            return false;
        const unsigned code = CodeAt(field, pos);
        if (code != kFullMinus && !IsFullDigit(code) && !IsFullCapital(code))
            return false;
    }
    return true;
}

std::string LimitBytes(std::string_view text, size_t maxBytes)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t len = IsDoubleByteAt(text, pos) ? 2 : 1;
        // With maxBytes 3, two double-byte characters stop at pos 2, since 2 + 2 > 3.
        if (pos + len > maxBytes)
            break;
        pos += len;
    }
    return std::string(text.substr(0, pos));
}

size_t ListFieldLimit(int kind, size_t field)
{
    if (kind == DATAKIND_ADDRESS && field < kAddressFieldCount)
        return kAddressLimits[field] * 2;
    if (kind == DATAKIND_NAME && field < kNameFieldCount)
        return kNameLimit * 2;
    return 0;
}

} // namespace nubo
