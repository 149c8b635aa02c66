/*
 * Gives the fuzz targets scratch files and two walks over the slots of an image, one that builds
 * display texts and pictures and one that compares two images. The first use of the scratch folder
 * creates it, points TMPDIR at it and registers its removal; later calls share the same static
 * path. A folder or file that cannot be made aborts the run, as a failed check does.
 */
#include "FuzzSupport.h"

#include "glyph/GlyphPreview.h"
#include "glyph/MonoBitmap.h"
#include "model/EntryText.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace nubo::fuzz {

namespace {

std::string MakeScratchFolder()
{
    std::string base = "/dev/shm";
    // An empty TMPDIR counts as unset, so the last choice is /tmp.
    if (access(base.c_str(), W_OK) != 0) {
        const char *tmp = std::getenv("TMPDIR");
        base = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = base + "/nubo-fuzz-XXXXXX";
    // mkdtemp overwrites the six X characters in place, so it needs a writable copy that ends in a
    // null byte.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return buf.data();
}

void RemoveScratchFolder()
{
    // With the error code a failed removal throws nothing; an exception leaving an exit handler
    // would end the process through terminate.
    std::error_code ec;
    std::filesystem::remove_all(ScratchFolder(), ec);
}

} // namespace

const std::string &ScratchFolder()
{
    // Never destroyed, so that the removal at exit can still name it.
    static const std::string *folder = [] {
        auto *made = new std::string(MakeScratchFolder());
        // Must follow MakeScratchFolder, which may still read the TMPDIR given from outside.
        setenv("TMPDIR", made->c_str(), 1);
        std::atexit(RemoveScratchFolder);
        return made;
    }();
    return *folder;
}

std::string WriteScratchFile(const std::string &name, std::span<const uint8_t> bytes)
{
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails only then.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write the scratch file %s\n", path.c_str());
        std::abort();
    }
    return path;
}

Bytes ReadScratchFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Broken(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, what);
    std::abort();
}

void ShowEveryEntry(const MEMORYIMAGE &image)
{
    std::vector<std::string> lines;
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (int slot = 0; slot < SlotCount(kind); ++slot) {
            const MEMORYENTRY *entry = GetEntry(image, kind, slot);
            if (!entry || !entry->bPresent)
                continue;
            MonoBitmap small;
            MonoBitmap large;
            GetEntryPreview(image, kind, slot, lines, small, large);
            (void)GetEntryCaption(image, kind, slot);
            (void)MakeGroupLabel(*entry);
            // Slots of every kind go through the address fields, so GetFieldText also meets
            // payloads that are not addresses.
            for (int field = 0; field < kAddressFieldCount; ++field)
                (void)GetFieldText(*entry, field);
        }
    }
}

bool SameEntries(const MEMORYIMAGE &a, const MEMORYIMAGE &b)
{
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (int slot = 0; slot < SlotCount(kind); ++slot) {
            const MEMORYENTRY &x = *GetEntry(a, kind, slot);
            const MEMORYENTRY &y = *GetEntry(b, kind, slot);
            const PayloadView px = x.bPresent ? x.Payload() : PayloadView{};
            const PayloadView py = y.bPresent ? y.Payload() : PayloadView{};
            if (px.empty() != py.empty())
                return false;
            // Both are empty here, so groups are not compared: a present slot with group 3 and no
            // payload equals an absent one.
            if (px.empty())
                continue;
            if (x.wGroup != y.wGroup || !std::equal(px.begin(), px.end(), py.begin(), py.end()))
                return false;
        }
    }
    return true;
}

} // namespace nubo::fuzz
