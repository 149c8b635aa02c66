/*
 * Carries out three commands that load a document into a MEMORYIMAGE: one prints its tables as
 * JSON, one saves it again, and one draws a stored glyph as rows of characters. Each checks its
 * arguments before it touches a file and returns what BadUsage gives for a wrong line. The JSON is
 * streamed from the tables down to the single slot, so the order of the writes is the structure of
 * the output.
 */
#include "DocumentCommands.h"

#include <memory>
#include <optional>

#include "CToolCommandLine.h"
#include "JsonText.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "glyph/CGlyph.h"
#include "glyph/GlyphPreview.h"
#include "glyph/MonoBitmap.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

namespace nubo {

namespace {

constexpr int kDefaultGlyphSize = 48;

// The tables of a dump, in the order it lists them.
constexpr DATAKIND kDumpTables[] = {DATAKIND_FILE, DATAKIND_ADDRESS, DATAKIND_NAME, DATAKIND_GLYPH};

// Writes the high half of each byte first, so 0x4F becomes 4f. The quotes are part of the output,
// and an empty payload gives an empty JSON string.
void WriteHex(std::ostream &out, PayloadView bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out << '"';
    for (uint8_t b : bytes)
        out << kHex[b >> 4] << kHex[b & 0x0F];
    out << '"';
}

void WriteSlot(std::ostream &out, const MEMORYENTRY &entry, DATAKIND kind, int index)
{
    // The index counts from 0, the printed slot from 1.
    out << "{\"slot\":" << index + 1 << ",\"group\":" << entry.wGroup << ",\"length\":" << entry.nLength
        << ",\"data\":";
    WriteHex(out, entry.Payload());
    out << ",\"caption\":";
    // Captions, like the preview lines below, are converted from code page 932 first, because
    // WriteJsonString replaces bytes that are not valid UTF-8.
    WriteJsonString(out, Cp932ToUtf8(GetEntryCaption(entry, kind)));
    std::vector<std::string> lines;
    // GetEntryPreview takes both bitmaps as well, but the dump prints only the text lines.
    MonoBitmap small;
    MonoBitmap large;
    GetEntryPreview(entry, kind, lines, small, large);
    out << ",\"preview\":[";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out << ',';
        WriteJsonString(out, Cp932ToUtf8(lines[i]));
    }
    out << ']';
    if (kind == DATAKIND_GLYPH)
        out << ",\"sizes\":" << GetGlyphSizeMask(entry);
    out << '}';
}

void WriteTable(std::ostream &out, const MEMORYIMAGE &image, DATAKIND kind)
{
    out << '[';
    // The comma depends on this flag and not on i > 0, because slot 1 may be absent. With only
    // indexes 1 and 3 present, the output holds slots 2 and 4 with one comma between them.
    bool first = true;
    const auto table = Table(image, kind);
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].bPresent)
            continue;
        if (!first)
            out << ',';
        first = false;
        WriteSlot(out, table[i], kind, int(i));
    }
    out << ']';
}

} // namespace

int RunDump(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    static constexpr char kUsage[] = "dump";
    if (args.size() != 1)
        return BadUsage(err, "dump takes one file", kUsage);
    const std::string &path = args[0];
    auto image = std::make_unique<MEMORYIMAGE>();
    const int r = LoadImageFile(*image, path);
    if (r != FILE_OK) {
        // A load failure is printed as JSON on the normal output, not on err, so a caller with a
        // correct command line gets one JSON object in either case.
        out << "{\"result\":" << r << ",\"message\":";
        WriteJsonString(out, ReportFileError(r, false, path));
        out << "}\n";
        return kToolFailed;
    }
    out << "{\"result\":0,\"path\":";
    WriteJsonString(out, path);
    out << ",\"tables\":{";
    bool first = true;
    for (const DATAKIND kind : kDumpTables) {
        if (!first)
            out << ',';
        first = false;
        out << '"' << KindName(kind) << "\":";
        WriteTable(out, *image, kind);
    }
    out << "}}\n";
    return kToolOk;
}

int RunResave(const std::vector<std::string> &args, std::ostream &, std::ostream &err)
{
    static constexpr char kUsage[] = "resave";
    if (args.size() != 2)
        return BadUsage(err, "resave takes an input and an output file", kUsage);
    auto image = std::make_unique<MEMORYIMAGE>();
    if (!LoadDocument(*image, args[0], err))
        return kToolFailed;
    // Reached only after a successful load, so an unreadable input does not touch the output path.
    // The result of SaveDocument becomes the exit code.
    return SaveDocument(*image, args[1], err);
}

int RunGlyph(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    static constexpr char kUsage[] = "glyph";
    // Both options let the later value win: "--size 24 --size 48" draws size 48. A second plain
    // word is refused by Parse, a missing one by the test further down.
    CToolCommandLine line({.options = {{.name = "--slot", .number = true, .lastWins = true},
                                       {.name = "--size", .number = true, .lastWins = true}},
                           .maxPlain = 1,
                           .dashWordsArePlain = false,
                           .unknownWord = "unexpected argument "});
    if (!line.Parse(args))
        return BadUsage(err, line.Problem(), kUsage);
    const std::optional<int> slot = line.Number("--slot");
    const int size = line.Number("--size").value_or(kDefaultGlyphSize);
    if (line.Plain().empty() || !slot)
        return BadUsage(err, "glyph needs a file and --slot", kUsage);
    const std::string &path = line.Plain()[0];
    // The size is compared with kGlyphSizes before the file is loaded, so that a size such as 20
    // is reported as a wrong command line and not as a glyph missing from the document.
    bool standard = false;
    for (int s : kGlyphSizes)
        standard = standard || s == size;
    if (!standard)
        return BadUsage(err, "--size must be one of 16, 24, 30, 32, 36, 40, 48", kUsage);

    auto image = std::make_unique<MEMORYIMAGE>();
    if (!LoadDocument(*image, path, err))
        return kToolFailed;
    // The slot is typed from 1 and looked up from 0: "--slot 1" reads index 0. A null entry and a
    // slot that is not present get the same message.
    const MEMORYENTRY *entry = GetEntry(*image, DATAKIND_GLYPH, *slot - 1);
    if (!entry || !entry->bPresent) {
        err << LoadString(IDS_NO_GLYPH_SLOT) << '\n';
        return kToolFailed;
    }
    CGlyph glyph;
    // Glyphs are square, so the size serves as both width and height. A present entry can still
    // lack the asked size, which is why this has its own message.
    if (!glyph.LoadStoredBlock(entry->Payload(), size, size)) {
        err << LoadString(IDS_NO_GLYPH_SIZE) << '\n';
        return kToolFailed;
    }
    std::string row;
    // Rows are printed from y = 0 on; the one string is cleared and reused for each.
    for (int y = 0; y < glyph.Height(); ++y) {
        row.clear();
        for (int x = 0; x < glyph.Width(); ++x)
            row += glyph.GetDot(x, y) ? '#' : '.';
        out << row << '\n';
    }
    return kToolOk;
}

} // namespace nubo
