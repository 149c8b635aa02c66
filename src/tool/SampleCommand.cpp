#include "SampleCommand.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "CToolCommandLine.h"
#include "glyph/CGlyph.h"
#include "model/Cp932Codec.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

namespace nubo {

namespace {

constexpr char kUsage[] = "sample"; // the command whose usage a wrong line prints

// One entry to write: its kind, its slot (from 1) and its texts in UTF-8.
struct SampleEntry {
    DATAKIND kind = DATAKIND_FILE;
    int slot = 0;
    std::vector<std::string> texts;
};

// Built on the first call and kept for the rest of the run, so the reference stays valid. Empty
// strings hold a field's place: without the one after the street address, the company would move
// into the second address field.
const std::vector<SampleEntry> &StandardEntries()
{
    static const std::vector<SampleEntry> entries = {
        {DATAKIND_FILE, 1, {"商品ラベル"}},
        {DATAKIND_FILE, 2, {"会議室のご案内"}},
        {DATAKIND_FILE, 3, {"書類ファイル背表紙"}},
        {DATAKIND_FILE, 5, {"発送用ラベル"}},
        {DATAKIND_FILE, 100, {"保管庫"}},
        {DATAKIND_ADDRESS,
         1,
         {"１００－０００１", "東京都千代田区千代田１－１", "", "ゼンコール株式会社", "営業部", "山田　太郎",
          ""}},
        {DATAKIND_ADDRESS,
         2,
         {"５３０－０００１", "大阪府大阪市北区梅田２－２", "梅田ビル５階", "", "", "佐藤　花子", ""}},
        {DATAKIND_ADDRESS,
         3,
         {"４６０－０００８", "愛知県名古屋市中区栄３－３", "", "栄商事", "総務課", "鈴木　一郎", ""}},
        {DATAKIND_ADDRESS,
         6,
         {"８１２－００１１", "福岡県福岡市博多区博多駅前４－４", "", "", "", "高橋　直子", ""}},
        {DATAKIND_GLYPH, 1, {"はーと"}},
        {DATAKIND_NAME, 1, {"山田", "太郎", "ヤマダ", "タロウ"}},
        {DATAKIND_NAME, 2, {"佐藤", "花子", "サトウ", "ハナコ"}},
        {DATAKIND_NAME, 4, {"鈴木", "一郎", "スズキ", "イチロウ"}},
    };
    return entries;
}

// The glyph every sample glyph shows, 16 × 16, scaled to each standard size.
constexpr std::array<std::string_view, 16> kHeart = {
    "................", "..####....####..", ".######..######.", "################",
    "################", "################", "################", ".##############.",
    "..############..", "...##########...", "....########....", ".....######.....",
    "......####......", ".......##.......", "................", "................",
};

// Scales by nearest cell: dot x of an n-wide glyph takes column x * 16 / n. For n = 24, dots 0, 1,
// 2 and 3 read columns 0, 0, 1 and 2, and the last dot, 23, reads column 15, so the index stays
// inside the pattern.
std::array<CGlyph, kGlyphSizeCount> HeartGlyphs()
{
    std::array<CGlyph, kGlyphSizeCount> glyphs;
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        const int n = kGlyphSizes[i];
        CGlyph &glyph = glyphs[size_t(i)];
        glyph.SetSize(n, n);
        glyph.Clear();
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                if (kHeart[size_t(y * 16 / n)][size_t(x * 16 / n)] == '#')
                    glyph.SetDot(x, y);
            }
        }
    }
    return glyphs;
}

// A label file with a title, no group name and no paragraphs.
bool BuildLabelFile(MEMORYENTRY &entry, const std::string &title)
{
    // The title must already be in code page 932, since its bytes are copied as they are. A title
    // of five double-byte characters gives 2 + 10 + 6 = 18 bytes.
    Bytes payload = {KindCode(DATAKIND_FILE), 0x01};
    payload.insert(payload.end(), title.begin(), title.end());
    payload.insert(payload.end(), {0, 0, 0, 0, 0x0D, 0x0A});
    return SetEntryPayload(entry, payload);
}

size_t MaxTexts(DATAKIND kind)
{
    switch (kind) {
    case DATAKIND_ADDRESS:
        return kAddressFieldCount;
    case DATAKIND_NAME:
        return kNameFieldCount;
    default:
        return 1;
    }
}

// Builds one entry into its slot; false, with the problem, when it cannot be.
bool PutEntry(MEMORYIMAGE &image, const SampleEntry &sample, std::string &why)
{
    // Slots count from 1 but GetEntry counts from 0, so slot 1 is index 0. A null result is
    // reported as a slot outside the kind's range.
    MEMORYENTRY *entry = GetEntry(image, sample.kind, sample.slot - 1);
    if (!entry) {
        why = "slot " + std::to_string(sample.slot) + " is not a number from 1 to " +
              std::to_string(SlotCount(sample.kind));
        return false;
    }
    // A repeated slot is refused instead of letting the later entry replace the earlier one.
    if (entry->bPresent) {
        why = "slot " + std::to_string(sample.slot) + " given twice";
        return false;
    }
    if (sample.texts.size() > MaxTexts(sample.kind)) {
        why = std::string(KindName(sample.kind)) + " takes at most " + std::to_string(MaxTexts(sample.kind)) +
              " texts";
        return false;
    }
    // All texts are converted before a builder touches the entry, so a character that cannot be
    // encoded leaves the slot as it was.
    std::vector<std::string> texts;
    for (const std::string &text : sample.texts) {
        Cp932Result encoded = Utf8ToCp932(text);
        if (!encoded.ok()) {
            why = "\"" + text + "\" has characters that code page 932 does not have";
            return false;
        }
        texts.push_back(std::move(encoded.bytes));
    }
    // A list line may end after its slot, which leaves no texts. One empty text is added so that
    // texts[0] below exists.
    texts.resize(std::max<size_t>(texts.size(), 1));
    bool built = false;
    switch (sample.kind) {
    case DATAKIND_FILE:
        built = BuildLabelFile(*entry, texts[0]);
        break;
    case DATAKIND_ADDRESS:
        built = BuildAddressEntry(*entry, texts);
        break;
    case DATAKIND_NAME:
        built = BuildNameEntry(*entry, texts);
        break;
    case DATAKIND_GLYPH:
        built = BuildGlyphEntry(*entry, HeartGlyphs(), texts[0]);
        break;
    }
    // sample.texts was not padded like texts, so it can still be empty here and needs its own
    // check.
    if (!built)
        why = "the entry cannot be built from \"" + (sample.texts.empty() ? "" : sample.texts[0]) + "\"";
    return built;
}

// Returns at least one part, even for an empty line, so callers may read parts[0]. Neighbouring
// tabs give an empty part between them, which keeps later fields in position.
std::vector<std::string> SplitTabs(const std::string &line)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        // Without a further tab, tab is npos and the length becomes huge; substr cuts it at the
        // end of the line. After a trailing tab, start equals the line's size, which substr
        // accepts and answers with an empty string.
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return parts;
        start = tab + 1;
    }
}

// Reads one line of an entries list into sample; false, with the problem, when it is not one.
bool ParseEntryLine(const std::string &line, SampleEntry &sample, std::string &why)
{
    const std::vector<std::string> parts = SplitTabs(line);
    const std::optional<DATAKIND> kind = ParseKind(parts[0]);
    if (!kind) {
        why = "the kind must be file, address, name or glyph";
        return false;
    }
    // A missing slot field and one that does not parse end in the same message. The range is left
    // to PutEntry, which knows the kind's slot count.
    const std::optional<int> slot = parts.size() > 1 ? ParseWholeNumber(parts[1]) : std::nullopt;
    if (!slot) {
        why = "the slot must be a number";
        return false;
    }
    // A parsed slot proves there are at least two parts, so begin() + 2 is at most end().
    sample = {*kind, *slot, {parts.begin() + 2, parts.end()}};
    return true;
}

// Puts the entries of the list file at path into image; false after printing the problem on err.
bool PutListedEntries(MEMORYIMAGE &image, const std::string &path, std::ostream &err)
{
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    // Some platforms let a directory be opened as a stream and fail only on reading, so it is
    // tested for separately. The error code overload keeps that test from throwing.
    if (!in || std::filesystem::is_directory(path, ec)) {
        err << ReportFileError(FILE_OPEN_FAILED, false, path) << '\n';
        return false;
    }
    std::string line;
    // The count rises for skipped empty lines too, so the number in a message matches the line in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // The file is read in binary, so a CR LF ending leaves its CR here. It goes before the
        // empty test, so that a blank CR LF line is skipped as well.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        SampleEntry sample;
        std::string why;
        if (!ParseEntryLine(line, sample, why) || !PutEntry(image, sample, why)) {
            err << "nubo-tool: " << path << " line " << number << ": " << why << '\n';
            return false;
        }
    }
    // getline ends the loop both at the end of the file and on a read error; bad() tells them
    // apart, so a list cut short is not saved as complete.
    if (in.bad()) {
        err << ReportFileError(FILE_ACCESS_ERROR, false, path) << '\n';
        return false;
    }
    return true;
}

} // namespace

int RunSample(const std::vector<std::string> &args, std::ostream &, std::ostream &err)
{
    CToolCommandLine line({.options = {{.name = "--entries"}}});
    if (!line.Parse(args))
        return BadUsage(err, line.Problem(), kUsage);
    if (line.Plain().size() != 1)
        return BadUsage(err, "sample takes one output file", kUsage);
    const std::string &target = line.Plain()[0];

    auto image = std::make_unique<MEMORYIMAGE>();
    if (const std::string *list = line.Option("--entries")) {
        if (!PutListedEntries(*image, *list, err))
            return kToolFailed;
    } else {
        std::string why;
        for (const SampleEntry &sample : StandardEntries()) {
            if (!PutEntry(*image, sample, why)) {
                err << "nubo-tool: " << why << '\n';
                return kToolFailed;
            }
        }
    }
    return SaveDocument(*image, target, err);
}

} // namespace nubo
