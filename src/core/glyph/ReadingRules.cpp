#include "ReadingRules.h"

#include <algorithm>
#include <array>

#include "model/Cp932Codec.h"

namespace nubo {

namespace {

// を ぁ ぃ ぅ ぇ ぉ ゃ ゅ ょ っ ー ん ゐ ゑ ゎ ゛ ゜
constexpr std::array<unsigned, 17> kForbiddenFirst = {0x82F0, 0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7,
                                                      0x82E1, 0x82E3, 0x82E5, 0x82C1, 0x815B, 0x82F1,
                                                      0x82EE, 0x82EF, 0x82EC, 0x814A, 0x814B};

constexpr unsigned kHiraganaFirst = 0x829F;
constexpr unsigned kHiraganaLast = 0x82F1;
constexpr unsigned kLongVowelMark = 0x815B;

// The character at pos: its code (lead byte × 256 + trail byte for a double-byte character) and
// its length. A lead byte without a trail byte counts as a single byte.
struct Char {
    unsigned code;
    size_t length;
};

Char CharAt(std::string_view text, size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (Cp932CharLength(lead) == 2 && pos + 1 < text.size())
        return {(unsigned{lead} << 8) | static_cast<unsigned char>(text[pos + 1]), 2};
    return {lead, 1};
}

} // namespace

bool IsForbiddenFirstCode(unsigned code)
{
    return std::find(kForbiddenFirst.begin(), kForbiddenFirst.end(), code) != kForbiddenFirst.end();
}

bool IsReadingCode(unsigned code)
{
    return (code >= kHiraganaFirst && code <= kHiraganaLast) || code == kLongVowelMark;
}

ReadingProblem CheckReading(std::string_view cp932)
{
    if (cp932.size() % 2 != 0)
        return ReadingProblem::NotHiragana;
    if (!cp932.empty()) {
        const Char first = CharAt(cp932, 0);
        if (first.length == 2 && IsForbiddenFirstCode(first.code))
            return ReadingProblem::BadFirstChar;
    }
    for (size_t pos = 0; pos < cp932.size();) {
        const Char c = CharAt(cp932, pos);
        if (c.length != 2 || !IsReadingCode(c.code))
            return ReadingProblem::NotHiragana;
        pos += c.length;
    }
    return ReadingProblem::None;
}

} // namespace nubo
