#include "model/Cp932Codec.h"

#include <memory>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <vector>

namespace nubo {

namespace {

constexpr UChar32 kReplacementChar = 0xFFFD;

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};

// What the decoding callback writes for bytes that form no character.
void ToUnicodeWithReplacement(const void *, UConverterToUnicodeArgs *args, const char *, int32_t,
                              UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return; // reset, close or clone: nothing to write
    const UChar replacement = static_cast<UChar>(kReplacementChar);
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

// Collects the characters that have no code-page-932 form; the caller decides what stands for them.
struct Unmappable {
    int count = 0;
    const std::string *replacement = nullptr;
};

void FromUnicodeCounting(const void *context, UConverterFromUnicodeArgs *args, const UChar *, int32_t,
                         UChar32, UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return;
    auto *state = static_cast<Unmappable *>(const_cast<void *>(context));
    ++state->count;
    *err = U_ZERO_ERROR;
    if (!state->replacement->empty())
        ucnv_cbFromUWriteBytes(args, state->replacement->data(),
                               static_cast<int32_t>(state->replacement->size()), 0, err);
}

// One converter per thread: ICU converters keep state and are not shared between threads.
UConverter *Converter()
{
    thread_local std::unique_ptr<UConverter, ConverterCloser> conv = [] {
        UErrorCode err = U_ZERO_ERROR;
        std::unique_ptr<UConverter, ConverterCloser> c(ucnv_open("windows-31j", &err));
        if (U_FAILURE(err))
            c.reset();
        return c;
    }();
    return conv.get();
}

void AppendUtf8(std::string &out, UChar32 cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Reads one code point of strict UTF-8 at s[i] and advances i. A sequence cut short (a missing
// continuation byte, or the end of the text) gives one U+FFFD for the bytes it has; an overlong form, a
// surrogate or a value past U+10FFFF gives U+FFFD for each of its bytes.
UChar32 NextCodePoint(std::string_view s, size_t &i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    ++i;
    if (b0 < 0x80)
        return b0;
    size_t extra;
    UChar32 cp;
    UChar32 minimum;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        return kReplacementChar;
    }
    const size_t start = i;
    for (size_t k = 0; k < extra; ++k) {
        if (start + k >= s.size())
            break;
        const auto b = static_cast<unsigned char>(s[start + k]);
        if ((b & 0xC0) != 0x80)
            break;
        cp = (cp << 6) | (b & 0x3F);
        if (k + 1 == extra) {
            if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                i = start; // the bytes after the lead are read again as strays
                return kReplacementChar;
            }
            i = start + extra;
            return cp;
        }
        i = start + k + 1;
    }
    return kReplacementChar;
}

// The forms that text typed or pasted on other systems uses for the two characters whose
// code-page-932 forms are U+FF5E and U+FF0D.
UChar32 Cp932Preferred(UChar32 cp)
{
    if (cp == 0x301C) // wave dash
        return 0xFF5E;
    if (cp == 0x2212) // minus sign
        return 0xFF0D;
    return cp;
}

void AppendUtf16(std::vector<UChar> &out, UChar32 cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<UChar>(cp));
    } else {
        out.push_back(static_cast<UChar>(0xD7C0 + (cp >> 10)));
        out.push_back(static_cast<UChar>(0xDC00 | (cp & 0x3FF)));
    }
}

// Without the converter (no ICU data) only ASCII has a known form.
Cp932Result EncodeAsciiOnly(const std::vector<UChar> &text, const std::string &replacement)
{
    Cp932Result result;
    for (size_t i = 0; i < text.size(); ++i) {
        const UChar u = text[i];
        if (u < 0x80) {
            result.bytes.push_back(static_cast<char>(u));
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size())
            ++i; // one character, both halves of its pair
        ++result.unmappable;
        result.bytes += replacement;
    }
    return result;
}

Cp932Result Encode(const std::vector<UChar> &text, const std::string &replacement)
{
    UConverter *conv = Converter();
    if (!conv)
        return EncodeAsciiOnly(text, replacement);
    Unmappable state;
    state.replacement = &replacement;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setFromUCallBack(conv, FromUnicodeCounting, &state, nullptr, nullptr, &err);
    if (U_FAILURE(err))
        return EncodeAsciiOnly(text, replacement);

    // Each UTF-16 unit becomes at most two bytes or the replacement.
    const size_t perUnit = replacement.size() > 2 ? replacement.size() : 2;
    std::string out(text.size() * perUnit, '\0');
    ucnv_resetFromUnicode(conv);
    int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                static_cast<int32_t>(text.size()), &err);
    UErrorCode resetErr = U_ZERO_ERROR; // the callback must not keep pointing at this call's state
    ucnv_setFromUCallBack(conv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &resetErr);
    Cp932Result result;
    if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) {
        result.unmappable = static_cast<int>(text.size()); // cannot happen with the sizes above
        return result;
    }
    out.resize(static_cast<size_t>(n));
    result.bytes = std::move(out);
    result.unmappable = state.count;
    return result;
}

} // namespace

bool IsCp932LeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

int Cp932CharLength(unsigned char b)
{
    return IsCp932LeadByte(b) ? 2 : 1;
}

std::string Cp932ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    UConverter *conv = Converter();
    if (!conv) {
        for (unsigned char b : bytes)
            AppendUtf8(out, b < 0x80 ? b : kReplacementChar);
        return out;
    }
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv, ToUnicodeWithReplacement, nullptr, nullptr, nullptr, &err);
    ucnv_resetToUnicode(conv);
    // Every byte gives at most one UTF-16 unit.
    std::vector<UChar> units(bytes.size() + 1);
    int32_t n = ucnv_toUChars(conv, units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                              static_cast<int32_t>(bytes.size()), &err);
    UErrorCode resetErr = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &resetErr);
    if (U_FAILURE(err))
        return std::string(bytes.size(), '?'); // cannot happen with the sizes above
    for (int32_t i = 0; i < n; ++i) {
        UChar32 cp = units[static_cast<size_t>(i)];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n) {
            UChar32 low = units[static_cast<size_t>(i) + 1];
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

Cp932Result Utf8ToCp932(std::string_view utf8, std::string_view replacement)
{
    // The replacement is itself encoded; whatever of it has no form is left out.
    std::string replacementBytes;
    if (!replacement.empty())
        replacementBytes = Utf8ToCp932(replacement).bytes;

    std::vector<UChar> text;
    text.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();)
        AppendUtf16(text, Cp932Preferred(NextCodePoint(utf8, i)));
    return Encode(text, replacementBytes);
}

} // namespace nubo
