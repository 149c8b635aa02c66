#pragma once

// The rules a glyph reading must follow: code page 932 hiragana (and the long-vowel mark ー) only,
// at most 32 bytes (16 full-width characters), and not starting with a character that cannot begin
// a word (small kana, ん, を, ー, the sound marks …).

#include <cstddef>
#include <string_view>

namespace nubo {

constexpr size_t kReadingMaxBytes = 32;

enum class ReadingProblem {
    None,
    NotHiragana,  // an odd byte count, a single-byte character or a double-byte one outside hiragana
    BadFirstChar, // the first character may not begin a reading
};

// Checks a reading in code page 932 bytes, in this order: odd byte count, first character, every
// character. The length limit is checked by the caller. An empty reading passes.
ReadingProblem CheckReading(std::string_view cp932);

// True for the double-byte codes that may not start a reading.
bool IsForbiddenFirstCode(unsigned code);
// True for hiragana (0x829F–0x82F1) and ー (0x815B).
bool IsReadingCode(unsigned code);

} // namespace nubo
