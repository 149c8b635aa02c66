#include "DocumentCommands.h"

#include <charconv>
#include <memory>
#include <optional>

#include "JsonText.h"
#include "app/StringTable.h"
#include "glyph/CGlyph.h"
#include "glyph/GlyphPreview.h"
#include "glyph/MonoBitmap.h"
#include "link/DocumentSave.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

namespace nubo {

namespace {

constexpr int kIdNoGlyphSlot = 20001;
constexpr int kIdNoGlyphSize = 20002;
constexpr int kDefaultGlyphSize = 48;

struct TableName {
    DATAKIND kind;
    const char *name;
};
constexpr TableName kDumpTables[] = {{DATAKIND_FILE, "file"},
                                     {DATAKIND_ADDRESS, "address"},
                                     {DATAKIND_NAME, "name"},
                                     {DATAKIND_GLYPH, "glyph"}};

int BadUsage(std::ostream &err, const std::string &problem, const char *usage)
{
    err << "nubo-tool: " << problem << "\nusage: nubo-tool " << usage << '\n';
    return kToolBadUsage;
}

std::optional<int> ParseInt(const std::string &text)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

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
    out << "{\"slot\":" << index + 1 << ",\"group\":" << entry.wGroup << ",\"length\":" << entry.nLength
        << ",\"data\":";
    WriteHex(out, entry.Payload());
    out << ",\"caption\":";
    WriteJsonString(out, Cp932ToUtf8(GetEntryCaption(entry, kind)));
    std::vector<std::string> lines;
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

// Loads path; on failure prints the message on err and answers false.
bool LoadForCommand(MEMORYIMAGE &image, const std::string &path, std::ostream &err)
{
    const int r = LoadImageFile(image, path);
    if (r == FILE_OK)
        return true;
    err << ReportFileError(r, false, path) << '\n';
    return false;
}

} // namespace

int RunDump(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    static constexpr char kUsage[] = "dump FILE.zvd";
    if (args.size() != 1)
        return BadUsage(err, "dump takes one file", kUsage);
    const std::string &path = args[0];
    auto image = std::make_unique<MEMORYIMAGE>();
    const int r = LoadImageFile(*image, path);
    if (r != FILE_OK) {
        out << "{\"result\":" << r << ",\"message\":";
        WriteJsonString(out, ReportFileError(r, false, path));
        out << "}\n";
        return kToolFailed;
    }
    out << "{\"result\":0,\"path\":";
    WriteJsonString(out, path);
    out << ",\"tables\":{";
    bool first = true;
    for (const TableName &t : kDumpTables) {
        if (!first)
            out << ',';
        first = false;
        out << '"' << t.name << "\":";
        WriteTable(out, *image, t.kind);
    }
    out << "}}\n";
    return kToolOk;
}

int RunResave(const std::vector<std::string> &args, std::ostream &, std::ostream &err)
{
    static constexpr char kUsage[] = "resave IN.zvd OUT.zvd";
    if (args.size() != 2)
        return BadUsage(err, "resave takes an input and an output file", kUsage);
    auto image = std::make_unique<MEMORYIMAGE>();
    if (!LoadForCommand(*image, args[0], err))
        return kToolFailed;
    const int r = SaveImageFile(*image, args[1]);
    if (r != FILE_OK) {
        err << ReportFileError(r, true) << '\n';
        return kToolFailed;
    }
    return kToolOk;
}

int RunGlyph(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    static constexpr char kUsage[] = "glyph FILE.zvd --slot N [--size 16|24|30|32|36|40|48]";
    std::optional<std::string> path;
    std::optional<int> slot;
    int size = kDefaultGlyphSize;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--slot" || arg == "--size") {
            if (i + 1 >= args.size())
                return BadUsage(err, arg + " needs a number", kUsage);
            const std::optional<int> value = ParseInt(args[++i]);
            if (!value)
                return BadUsage(err, arg + " needs a number", kUsage);
            if (arg == "--slot")
                slot = value;
            else
                size = *value;
        } else if (!path && (arg.empty() || arg[0] != '-')) {
            path = arg;
        } else {
            return BadUsage(err, "unexpected argument " + arg, kUsage);
        }
    }
    if (!path || !slot)
        return BadUsage(err, "glyph needs a file and --slot", kUsage);
    bool standard = false;
    for (int s : kGlyphSizes)
        standard = standard || s == size;
    if (!standard)
        return BadUsage(err, "--size must be one of 16, 24, 30, 32, 36, 40, 48", kUsage);

    auto image = std::make_unique<MEMORYIMAGE>();
    if (!LoadForCommand(*image, *path, err))
        return kToolFailed;
    const MEMORYENTRY *entry = GetEntry(*image, DATAKIND_GLYPH, *slot - 1);
    if (!entry || !entry->bPresent) {
        err << LoadString(kIdNoGlyphSlot) << '\n';
        return kToolFailed;
    }
    CGlyph glyph;
    if (!glyph.LoadStoredBlock(entry->Payload(), size, size)) {
        err << LoadString(kIdNoGlyphSize) << '\n';
        return kToolFailed;
    }
    std::string row;
    for (int y = 0; y < glyph.Height(); ++y) {
        row.clear();
        for (int x = 0; x < glyph.Width(); ++x)
            row += glyph.GetDot(x, y) ? '#' : '.';
        out << row << '\n';
    }
    return kToolOk;
}

} // namespace nubo
