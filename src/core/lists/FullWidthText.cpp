#include "FullWidthText.h"

#include "ListFieldSplitter.h"
#include "app/Utf8Text.h"
#include "model/Cp932Codec.h"

#include <array>
#include <cstdint>

#include <unicode/unorm2.h>

namespace nubo {

namespace {

// Full-width forms of the printable ASCII characters 0x21-0x7E. The double quote, apostrophe and
// backslash take the forms of the basic character set ("”", "’", "￥"), which the printer shows.
constexpr std::array<uint16_t, 94> kAsciiFull = {
    0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B, 0x8143,
    0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, 0x8257,
    0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262, 0x8263,
    0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, 0x826F,
    0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D, 0x818F,
    0x816E, 0x814F, 0x8151, 0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, 0x8288,
    0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293, 0x8294,
    0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8160};

// Full-width forms of the half-width katakana and marks 0xA1-0xDF.
constexpr std::array<uint16_t, 63> kKanaFull = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385,
    0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, 0x8350, 0x8352,
    0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384,
    0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B};

constexpr unsigned char kVoicedMark = 0xDE;     // "ﾞ"
constexpr unsigned char kSemiVoicedMark = 0xDF; // "ﾟ"
constexpr unsigned char kHalfU = 0xB3;          // "ｳ"
constexpr uint16_t kFullVu = 0x8394;            // "ヴ"
constexpr uint16_t kIdeographicSpace = 0x8140;  // "　"

bool IsHalfKana(unsigned char b)
{
    return b >= 0xA1 && b <= 0xDF;
}

// The voiced (or semi-voiced) full-width katakana of a half-width one, or 0 when none exists.
uint16_t CombinedKana(unsigned char kana, unsigned char mark)
{
    const bool kaToTo = kana >= 0xB6 && kana <= 0xC4; // ｶ … ﾄ
    const bool haToHo = kana >= 0xCA && kana <= 0xCE; // ﾊ … ﾎ
    const uint16_t base = kKanaFull[kana - 0xA1];
    if (mark == kVoicedMark) {
        if (kana == kHalfU)
            return kFullVu;
        if (kaToTo || haToHo)
            return uint16_t(base + 1);
    } else if (mark == kSemiVoicedMark && haToHo) {
        return uint16_t(base + 2);
    }
    return 0;
}

void AppendCode(std::string &out, unsigned code)
{
    out.push_back(char(code >> 8));
    out.push_back(char(code & 0xFF));
}

unsigned CodeAt(std::string_view text, size_t pos)
{
    return unsigned(static_cast<unsigned char>(text[pos])) << 8 | static_cast<unsigned char>(text[pos + 1]);
}

// Converts the single-byte character at pos; returns how many bytes it used.
size_t ConvertSingleByte(std::string_view text, size_t pos, std::string &out, int &replaced,
                         std::vector<size_t> *substitutedAt)
{
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b == ' ') {
        out.push_back(char(0xEC));
        out.push_back(char(0xA6));
    } else if (b >= 0x21 && b <= 0x7E) {
        AppendCode(out, kAsciiFull[b - 0x21]);
    } else if (IsHalfKana(b)) {
        const auto next = pos + 1 < text.size() ? static_cast<unsigned char>(text[pos + 1]) : 0;
        if (b < kVoicedMark) {
            if (const uint16_t combined = CombinedKana(b, next)) {
                AppendCode(out, combined);
                return 2;
            }
        }
        AppendCode(out, kKanaFull[b - 0xA1]);
    } else if (b == '\r' || b == '\n') {
        out.push_back(char(b));
    } else if (b >= 0x20 && b != 0x7F) {
        // Not a character of the code page: keep the field a run of two-byte codes.
        if (substitutedAt)
            substitutedAt->push_back(out.size());
        AppendCode(out, kBlackSquare);
        ++replaced;
    }
    return 1;
}

// The half-width form of a full-width code, as up to two bytes; empty when there is none.
std::string HalfFormOf(unsigned code)
{
    if (code == kIdeographicSpace)
        return " ";
    for (size_t i = 0; i < kAsciiFull.size(); ++i) {
        if (kAsciiFull[i] == code)
            return std::string(1, char(0x21 + i));
    }
    if (code == kFullVu)
        return {char(kHalfU), char(kVoicedMark)};
    for (size_t i = 0; i < kKanaFull.size(); ++i) {
        const auto kana = static_cast<unsigned char>(0xA1 + i);
        if (kKanaFull[i] == code)
            return std::string(1, char(kana));
        if (kana < kVoicedMark && CombinedKana(kana, kVoicedMark) == code)
            return {char(kana), char(kVoicedMark)};
        if (kana < kVoicedMark && CombinedKana(kana, kSemiVoicedMark) == code)
            return {char(kana), char(kSemiVoicedMark)};
    }
    return {};
}

// Lists written on other systems use, for a few characters of the code page, the code points their
// own tables map them to; each is the same character as its code-page-932 form.
char32_t ListFormOf(char32_t cp)
{
    struct Pair {
        char32_t other;
        char32_t cp932;
    };
    static constexpr Pair kPairs[] = {
        {0x2014, 0x2015}, // em dash
        {0x2016, 0x2225}, // double vertical line
        {0x00A2, 0xFFE0}, // cent sign
        {0x00A3, 0xFFE1}, // pound sign
        {0x00AC, 0xFFE2}, // not sign
        {0x00A5, 0xFFE5}, // yen sign
        {0x00A6, 0xFFE4}, // broken bar
        {0x00A0, 0x0020}, // no-break space
    };
    for (const Pair &p : kPairs) {
        if (p.other == cp)
            return p.cp932;
    }
    return cp;
}

// Appends the code-page-932 bytes of cp; false, with nothing appended, when it has none.
bool AppendListCharacter(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
        return true;
    }
    std::string utf8;
    AppendUtf8(utf8, cp);
    const Cp932Result bytes = Utf8ToCp932(utf8);
    if (!bytes.ok() || bytes.bytes.empty())
        return false;
    out += bytes.bytes;
    return true;
}

// The character that base and a combining voiced or semi-voiced mark make together; 0 when mark is
// no such mark or they make none.
char32_t ComposedKana(char32_t base, char32_t mark)
{
    if (mark != 0x3099 && mark != 0x309A)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status) || !nfc)
        return 0;
    const UChar32 joined = unorm2_composePair(nfc, UChar32(base), UChar32(mark));
    return joined < 0 ? 0 : char32_t(joined);
}
} // namespace

std::string ToFullWidth(std::string_view text, int *replaced, std::vector<size_t> *substitutedAt)
{
    std::string out;
    out.reserve(text.size() * 2);
    int count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        if (IsDoubleByteAt(text, pos)) {
            out.append(text.substr(pos, 2));
            pos += 2;
        } else {
            pos += ConvertSingleByte(text, pos, out, count, substitutedAt);
        }
    }
    if (replaced)
        *replaced += count;
    return out;
}

std::string ToHalfWidth(std::string_view text)
{
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        if (IsDoubleByteAt(text, pos)) {
            const std::string half = HalfFormOf(CodeAt(text, pos));
            out.append(half.empty() ? std::string(text.substr(pos, 2)) : half);
            pos += 2;
        } else {
            out.push_back(text[pos++]);
        }
    }
    return out;
}

std::string Utf8ToListBytes(std::string_view utf8, int *unmappable)
{
    std::string out;
    out.reserve(utf8.size());
    int count = 0;
    char32_t previous = 0;    // the last character put out (0 after a "■" or at the start)
    size_t previousStart = 0; // where its bytes start in out
    for (size_t pos = 0; pos < utf8.size();) {
        const Utf8Char ch = NextUtf8Char(utf8, pos);
        pos += ch.length;
        // A variation selector picks a glyph form the code page cannot carry: the character stays in
        // its usual form.
        if (ch.valid && previous != 0 && IsVariationSelector(ch.codePoint))
            continue;
        char32_t cp = ListFormOf(ch.codePoint);
        // A voiced or semi-voiced mark written apart from its kana joins it ("か" + U+3099 is "が").
        if (const char32_t joined = ch.valid && previous != 0 ? ComposedKana(previous, cp) : 0) {
            out.resize(previousStart);
            cp = joined;
        }
        previousStart = out.size();
        const bool written = ch.valid && AppendListCharacter(out, cp);
        previous = written ? cp : 0;
        if (!written) {
            out += kNoCharacterByte;
            ++count;
        }
    }
    if (unmappable)
        *unmappable += count;
    return out;
}

} // namespace nubo
