/*
 * Turns a document's fixed-size header into a list of content names, and swaps the extension of a
 * typed file name; the path variant only reads the header and leaves every check of its bytes to
 * the span variant.
 */
#include "FileDialogRules.h"

#include "app/CGxFile.h"
#include "app/PathParts.h"
#include "app/StringIds.h"
#include "app/StringTable.h"

#include <cstring>
#include <iterator>

namespace nubo {

namespace {

constexpr size_t kHeaderSize = 28;
constexpr size_t kKindFlagsOffset = 20;
constexpr char kDocumentMagic[] = "ORBEL PRO V3";

} // namespace

std::string ContentsTextFromHeader(std::span<const uint8_t> header)
{
    // Covers both the comparison below and the read of byte 20, so neither runs past the span.
    if (header.size() < kHeaderSize)
        return {};
    // Comparing the zero as well refuses a longer text such as "ORBEL PRO V31".
    const size_t magicLength = sizeof kDocumentMagic; // the text and its terminating zero
    if (std::memcmp(header.data(), kDocumentMagic, magicLength) != 0)
        return {};
    struct KindName {
        uint8_t bit;
        int id;
    };
    // Table order sets the output order, not bit value: flags 0x0C give the 0x08 name, then the
    // 0x04 name. Bits outside the table are ignored.
    static const KindName kNames[] = {{0x01, IDS_CONTENTS_FILE},
                                      {0x02, IDS_CONTENTS_ADDRESS},
                                      {0x08, IDS_CONTENTS_NAME},
                                      {0x04, IDS_CONTENTS_GLYPH}};
    const uint8_t flags = header[kKindFlagsOffset];
    std::string text;
    for (const auto &kind : kNames) {
        if ((flags & kind.bit) == 0)
            continue;
        if (!text.empty())
            text += LoadString(IDS_CONTENTS_SEPARATOR);
        text += LoadString(kind.id);
    }
    return text;
}

std::string GetDocumentContentsText(const std::string &path)
{
    if (path.empty())
        return {};
    CGxFile file;
    if (!file.OpenFile(path, CGxFile::modeRead | CGxFile::shareExclusive))
        return {};
    uint8_t header[kHeaderSize] = {};
    if (file.ReadBytes(header, kHeaderSize) != kHeaderSize)
        return {};
    return ContentsTextFromHeader(header);
}

std::string SwitchListExtension(const std::string &typedName, int filterIndex)
{
    static const char *const kExtensions[] = {".xls", ".xlsx", ".txt", ".csv", ".csv"};
    // Everything from the first dot of the file name on is the extension that is replaced.
    const size_t nameStart = typedName.size() - FileNameOf(typedName).size();
    std::string name = typedName;
    // Searching from nameStart spares dots in folders: "a.b/list.old.txt" with filter 2 becomes
    // "a.b/list.xlsx".
    const size_t dot = name.find('.', nameStart);
    if (dot != std::string::npos)
        name.erase(dot);
    if (filterIndex >= 1 && filterIndex <= int(std::size(kExtensions)))
        name += kExtensions[filterIndex - 1];
    return name;
}

} // namespace nubo
