#include "model/Cp932Codec.h"

#include "app/Utf8Text.h"

#include <memory>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <vector>

namespace nubo {

namespace {

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};

// What the decoding callback writes for bytes that form no character.
void ToUnicodeWithReplacement(const void *, UConverterToUnicodeArgs *args, const char *, int32_t,
                              UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return; // reset, close or clone: nothing to write
    const UChar replacement = static_cast<UChar>(kReplacementCharacter);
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

// The forms that text typed or pasted on other systems uses for the two characters whose
// code-page-932 forms are U+FF5E and U+FF0D.
char16_t Cp932Preferred(char16_t cp)
{
    if (cp == 0x301C) // wave dash
        return 0xFF5E;
    if (cp == 0x2212) // minus sign
        return 0xFF0D;
    return cp;
}

// Without the converter (no ICU data) only ASCII has a known form.
Cp932Result EncodeAsciiOnly(std::u16string_view text, const std::string &replacement)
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

Cp932Result Encode(std::u16string_view text, const std::string &replacement)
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
            AppendUtf8(out, b < 0x80 ? b : kReplacementCharacter);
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
    return Utf16ToUtf8(std::u16string_view(units.data(), static_cast<size_t>(n)));
}

Cp932Result Utf8ToCp932(std::string_view utf8, std::string_view replacement)
{
    // The replacement is itself encoded; whatever of it has no form is left out.
    std::string replacementBytes;
    if (!replacement.empty())
        replacementBytes = Utf8ToCp932(replacement).bytes;

    std::u16string text = Utf8ToUtf16(utf8);
    for (char16_t &unit : text)
        unit = Cp932Preferred(unit); // both characters lie below U+10000: one unit each
    return Encode(text, replacementBytes);
}

} // namespace nubo
