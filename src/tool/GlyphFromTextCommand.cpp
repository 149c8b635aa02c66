/*
 * Draws one character at the wanted sizes and stores the result with its reading in one slot of a
 * document. The command line, the reading and the model are checked first; then the document is
 * loaded, the glyphs are rendered, and the entry is built inside the loaded image. Saving comes
 * last, so a failure in an earlier step returns without writing to the output path.
 */
#include "GlyphFromTextCommand.h"

#include <array>
#include <memory>
#include <optional>

#include "CToolCommandLine.h"
#include "ToolCommand.h"
#include "app/AppState.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "glyph/CGlyph.h"
#include "glyph/GlyphFromCharacter.h"
#include "glyph/ReadingRules.h"
#include "model/Cp932Codec.h"

namespace nubo {

namespace {

constexpr char kUsage[] = "glyph-from-text"; // the command whose usage a wrong line prints

// The reading in code page 932, or the program's message on err and none when it breaks the rules
// the reading dialog applies.
std::optional<std::string> ReadingBytes(const std::string &utf8, std::ostream &err)
{
    const Cp932Result sjis = Utf8ToCp932(utf8);
    // Text that code page 932 cannot hold counts as not being hiragana, and CheckReading is not
    // asked, since the converted bytes would not stand for what was typed.
    ReadingProblem problem = sjis.unmappable ? ReadingProblem::NotHiragana : CheckReading(sjis.bytes);
    if (problem == ReadingProblem::BadFirstChar) {
        err << LoadString(IDS_BAD_FIRST_CHAR) << '\n';
        return std::nullopt;
    }
    // Catches the remaining problems with one message, so the test for a bad first character has
    // to come before it.
    if (problem != ReadingProblem::None) {
        err << LoadString(IDS_NOT_HIRAGANA) << '\n';
        return std::nullopt;
    }
    // The limit counts bytes but the message counts characters: a hiragana takes two bytes in code
    // page 932, so a limit of 8 bytes would be reported as 4.
    if (sjis.bytes.size() > kReadingMaxBytes) {
        err << FormatString(IDS_READING_TOO_LONG, {std::to_string(kReadingMaxBytes / 2)}) << '\n';
        return std::nullopt;
    }
    return sjis.bytes;
}

// The sizes of the named model (every size when it names none); none, with a message, when the
// model is not in the program's model list.
std::optional<int> ModelSizes(const std::string *model, std::ostream &err)
{
    // Without a model name the list is not read at all.
    if (!model)
        return kAllGlyphSizesMask;
    AppState app;
    app.SetProgramFolder();
    app.ReadModelList();
    for (const ORBELMODELINFO &info : app.m_listModels) {
        // A negative value stands for every size; otherwise bits outside the known sizes are
        // masked off. The name must match exactly, including case.
        if (info.strModelName == *model)
            return info.nGlyphSizes < 0 ? kAllGlyphSizesMask : (info.nGlyphSizes & kAllGlyphSizesMask);
    }
    err << "nubo-tool: unknown model " << *model << '\n';
    return std::nullopt;
}

std::array<CGlyph, kGlyphSizeCount> BlankGlyphs()
{
    // Each glyph gets its own square size and is cleared, so that a size the model lacks goes into
    // the entry as a blank of the right dimensions.
    std::array<CGlyph, kGlyphSizeCount> glyphs;
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        glyphs[static_cast<size_t>(i)].SetSize(kGlyphSizes[i], kGlyphSizes[i]);
        glyphs[static_cast<size_t>(i)].Clear();
    }
    return glyphs;
}

} // namespace

int RunGlyphFromText(const std::vector<std::string> &args, std::ostream &, std::ostream &err)
{
    // No option here sets lastWins, so giving "--slot" twice is an error.
    CToolCommandLine line({.options = {{.name = "--slot", .number = true},
                                       {.name = "--text"},
                                       {.name = "--reading"},
                                       {.name = "--font"},
                                       {.name = "--bold", .flag = true},
                                       {.name = "--model"},
                                       {.name = "--out"}},
                           .maxPlain = 1,
                           .dashWordsArePlain = false,
                           .unknownWord = "unexpected argument "});
    if (!line.Parse(args))
        return BadUsage(err, line.Problem(), kUsage);
    const std::optional<int> slot = line.Number("--slot");
    const std::string *text = line.Option("--text");
    const std::string *reading = line.Option("--reading");
    const std::string *target = line.Option("--out");
    if (line.Plain().empty() || !slot || !text || !reading || !target)
        return BadUsage(err, "glyph-from-text needs a file, --slot, --text, --reading and --out", kUsage);

    // Both checks run before either result is tested, so one run can report a bad reading and an
    // unknown model together.
    const std::optional<std::string> readingBytes = ReadingBytes(*reading, err);
    const std::optional<int> sizes = ModelSizes(line.Option("--model"), err);
    if (!readingBytes || !sizes)
        return kToolFailed;
    auto image = std::make_unique<MEMORYIMAGE>();
    if (!LoadDocument(*image, line.Plain()[0], err))
        return kToolFailed;
    // Only a null entry is refused. A slot that is not present yet is accepted, because the entry
    // is about to be built. The pointer leads into *image and is valid only as long as the image
    // lives.
    MEMORYENTRY *entry = GetEntry(*image, DATAKIND_GLYPH, *slot - 1);
    if (!entry) {
        err << LoadString(IDS_NO_GLYPH_SLOT) << '\n';
        return kToolFailed;
    }

    std::array<CGlyph, kGlyphSizeCount> glyphs = BlankGlyphs();
    const std::string *font = line.Option("--font");
    // The value of a flag is an empty text, so bold is told by the option being there, not by its
    // content. Without "--font" the family name is empty.
    const CharacterChoice choice{*text, font ? *font : std::string(), line.Option("--bold") != nullptr};
    // A returned text means failure; none means the glyphs were drawn.
    if (const std::optional<std::string> problem = RenderCharacterGlyphs(choice, *sizes, glyphs)) {
        err << *problem << '\n';
        return kToolFailed;
    }
    // Changes the entry inside the image, which is how the new glyph reaches the save below.
    if (!BuildGlyphEntry(*entry, glyphs, *readingBytes)) {
        err << LoadString(IDS_GLYPH_BUILD_FAILED) << '\n';
        return kToolFailed;
    }
    return SaveDocument(*image, *target, err);
}

} // namespace nubo
