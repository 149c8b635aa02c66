/*
 * Turns address book entries into tab-separated UTF-8 lines for the clipboard, and clipboard bytes
 * of several encodings back into UTF-8. Decoding first settles on one encoding, from the charset
 * name or else from the bytes, then converts and removes a leading byte-order mark.
 */
#include "EntryClipboardText.h"

#include "app/Utf8Text.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace nubo {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string Lowered(std::string_view text)
{
    std::string out(text);
    // The parameter is unsigned char because tolower is undefined for the negative values a plain
    // char can have.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The encoding a charset names, or none for a charset read by detection.
std::optional<ClipboardEncoding> NamedEncoding(std::string_view charset)
{
    const std::string name = Lowered(charset);
    if (name == "utf-8" || name == "utf8")
        return ClipboardEncoding::Utf8;
    // The prefix test also accepts "utf-16le" and "utf-16be"; the byte order is settled later, in
    // Utf16BytesToUtf8.
    if (name.starts_with("utf-16") || name == "ucs-2" || name == "unicode")
        return ClipboardEncoding::Utf16;
    if (name == "shift_jis" || name == "shift-jis" || name == "sjis" || name == "x-sjis" ||
        name == "windows-31j" || name == "cp932" || name == "ms_kanji")
        return ClipboardEncoding::Cp932;
    return std::nullopt;
}

bool HasUtf16Bom(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// UTF-16 bytes in the order their byte-order mark gives (little-endian without one, or when the
// charset names the order), without the mark.
std::string Utf16BytesToUtf8(std::string_view bytes, std::string_view charset)
{
    bool big = Lowered(charset) == "utf-16be";
    // A mark in the data outranks the order named by the charset.
    if (HasUtf16Bom(bytes)) {
        big = bytes[0] == '\xFE';
        bytes.remove_prefix(2);
    }
    std::u16string units;
    // A single byte left over at the end is dropped. For the bytes FE FF 30 42, `big` is true and
    // the pair gives 0x3042; little-endian data holds the same unit as 42 30.
    for (size_t pos = 0; pos + 1 < bytes.size(); pos += 2) {
        const auto first = static_cast<unsigned char>(bytes[pos]);
        const auto second = static_cast<unsigned char>(bytes[pos + 1]);
        units.push_back(char16_t(big ? first << 8 | second : second << 8 | first));
    }
    return Utf16ToUtf8(units);
}

} // namespace

std::string EntriesToClipboardText(const std::vector<const MEMORYENTRY *> &entries, int kind)
{
    // Any other kind has no fields here, so its entries are skipped and the text stays empty.
    const int fields = kind == DATAKIND_ADDRESS ? kAddressFieldCount
                       : kind == DATAKIND_NAME  ? kNameFieldCount
                                                : 0;
    std::string text;
    for (const MEMORYENTRY *entry : entries) {
        if (fields == 0 || !entry || !entry->bPresent)
            continue;
        for (int f = 0; f < fields; ++f)
            text += (f > 0 ? "\t" : "") + Cp932ToUtf8(GetFieldText(*entry, f));
        text += '\n';
    }
    return text;
}

ClipboardText DecodeClipboardText(std::string_view bytes, std::string_view charset)
{
    ClipboardText text;
    // A recognised charset name wins over the bytes. Without one, the UTF-16 mark is looked for
    // before the UTF-8 check, because FF and FE are invalid in UTF-8 and such text would otherwise
    // be taken for CP932. Plain ASCII passes the check and counts as UTF-8.
    const std::optional<ClipboardEncoding> named = NamedEncoding(charset);
    if (named)
        text.encoding = *named;
    else if (HasUtf16Bom(bytes))
        text.encoding = ClipboardEncoding::Utf16;
    else
        text.encoding = CountInvalidUtf8(bytes) == 0 ? ClipboardEncoding::Utf8 : ClipboardEncoding::Cp932;
    switch (text.encoding) {
    case ClipboardEncoding::Utf16:
        text.utf8 = Utf16BytesToUtf8(bytes, charset);
        break;
    case ClipboardEncoding::Cp932:
        text.utf8 = Cp932ToUtf8(bytes);
        break;
    case ClipboardEncoding::Utf8:
        text.utf8 = std::string(bytes);
        break;
    }
    // A UTF-8 mark is valid UTF-8 and passes through the copy above, so it is cut off here to keep
    // it out of the first field.
    if (std::string_view(text.utf8).starts_with(kUtf8Bom))
        text.utf8.erase(0, kUtf8Bom.size());
    return text;
}

} // namespace nubo
