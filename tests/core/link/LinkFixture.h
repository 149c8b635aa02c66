#pragma once

// A printer world for the link tests: a temporary spooler INI naming virtual printers, the emulated
// printer library built with the project (loaded through the real dlopen path), its state folder, a
// work folder for the request and answer files, and an application state with the family's models.

#include "TempDir.h"
#include "app/AppState.h"
#include "link/CPrinterDiscovery.h"
#include "link/CPrinterEnvironment.h"
#include "link/CPrinterLink.h"
#include "link/DocumentSave.h"
#include "model/ZvdFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace nubo::test {

inline std::string DriverDir()
{
    // An unset variable becomes an empty string, because building a std::string from a null
    // pointer is undefined.
    const char *dir = std::getenv("NUBO_DRIVER_DIR");
    return dir ? dir : "";
}

inline void Append(Bytes &out, std::initializer_list<uint8_t> bytes)
{
    for (uint8_t b : bytes)
        out.push_back(b);
}

// A glyph entry with the reading and one block per given size, each row byte set to `fill`.
inline Bytes GlyphEntry(std::initializer_list<int> sizes, const std::string &reading = "\x82\xA0",
                        uint8_t fill = 0x5A)
{
    Bytes out;
    out.reserve(4096);
    Append(out, {0x10, 0x01});
    for (char c : reading)
        out.push_back(uint8_t(c));
    Append(out, {0, 0, 0, 0});
    for (int n : sizes) {
        // Rows take whole bytes: size 30 needs (30 + 7) / 8 = 4 bytes a row and 30 * 4 = 120 in
        // all, size 48 needs 48 * 6 = 288.
        const int d = n * ((n + 7) / 8);
        Append(out, {0, 0, 0x00, 0x01, uint8_t(n), 0x01, 0x01, uint8_t(n), 0x02, 0x02});
        // The data length is stored high byte first, so 288 becomes 0x01, 0x20.
        Append(out, {uint8_t(d >> 8), uint8_t(d & 0xFF), 0, 0});
        out.resize(out.size() + size_t(d), fill);
        // Keeps the block at an even length. This applies only when the size and its row width are
        // both odd: 17 gives 17 * 3 = 51 bytes and one zero more. The sizes in AllSizesGlyph all
        // give even lengths.
        if (d % 2)
            out.push_back(0);
        Append(out, {0, 0});
    }
    Append(out, {0x0D, 0x0A});
    return out;
}

inline Bytes AllSizesGlyph()
{
    return GlyphEntry({16, 24, 30, 32, 36, 40, 48});
}

// A small address entry whose text carries a marker byte, so entries can be told apart.
inline Bytes AddressEntry(uint8_t marker)
{
    return {0x02, 0x01, 0,    0,    0,    0,      0x30, 0x00, 0x80, 0x01,
            0x00, 0x00, 0x00, 0x00, 0x82, marker, 0,    0,    0x0D, 0x0A};
}

inline Bytes NameEntry(uint8_t marker)
{
    // Same layout as an address entry; only the first byte tells the two kinds apart.
    Bytes e = AddressEntry(marker);
    e[0] = 0x03;
    return e;
}

inline Bytes FileEntry(uint8_t marker)
{
    return {0x01, 0x01, 0x82, marker, 0, 0, 0, 0, 0x0D, 0x0A};
}

// Returns void because the ASSERT macros need it. A failed assertion leaves this helper and marks
// the test failed, but the caller runs on.
inline void Put(MEMORYIMAGE &image, int kind, int index, const Bytes &payload, uint16_t group = 0)
{
    MEMORYENTRY *e = GetEntry(image, kind, index);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(SetEntryPayload(*e, payload));
    e->wGroup = group;
}

// A missing entry and one that is not present both give empty bytes, so comparing with an expected
// payload fails cleanly.
inline Bytes PayloadOf(const MEMORYIMAGE &image, int kind, int index)
{
    const MEMORYENTRY *e = GetEntry(image, kind, index);
    if (!e || !e->bPresent)
        return {};
    auto p = e->Payload();
    return Bytes(p.begin(), p.end());
}

// Tests fill this by position, so the order of the fields matters. Name and driver alone describe
// an idle printer with the family signature.
struct VirtualPrinter {
    std::string name;
    std::string driver;
    std::string signature = kFamilySignature;
    int driverExtra = 56;
    int jobs = 0;
};

class LinkWorld {
public:
    LinkWorld()
    {
        std::filesystem::create_directories(m_dir.Path() / "work");
        std::filesystem::create_directories(m_dir.Path() / "state");
        std::filesystem::create_directories(m_dir.Path() / "data");
        // Has to be set before WriteSpooler runs, which copies it into the INI.
        m_driverDir = DriverDir();
        ::setenv("XDG_DATA_HOME", (m_dir.Path() / "data").c_str(), 1);
        ::setenv("NUBO_SPOOLER", ("ini:" + SpoolerIni()).c_str(), 1);
        app.m_strWorkDir = (m_dir.Path() / "work").string();
        app.m_listModels = {
            {"VX420", "ZENKOR ORBEL VX420", "", "VX420.zvd", 107},
            {"VX520", "ZENKOR ORBEL VX520", "", "VX520.zvd", 127},
            {"VX300", "ZENKOR ORBEL VX300", "", "VX300.zvd", 67},
        };
        // Writes an INI without printers, so the path in NUBO_SPOOLER exists before the first
        // AddPrinter.
        WriteSpooler();
    }

    ~LinkWorld()
    {
        // The link goes first because it was built over the discovery that env holds. Both are
        // released here because m_dir is declared after them and would otherwise be destroyed
        // before them.
        link.reset();
        env.reset();
        ::unsetenv("NUBO_SPOOLER");
    }

    std::string SpoolerIni() const { return m_dir.File("spooler.ini"); }
    std::string StateDir() const { return (m_dir.Path() / "state").string(); }
    std::string WorkDir() const { return app.m_strWorkDir; }
    const TempDir &Dir() const { return m_dir; }

    void AddPrinter(const VirtualPrinter &p)
    {
        m_printers.push_back(p);
        WriteSpooler();
    }
    void SetJobs(const std::string &name, int jobs)
    {
        // Changes every printer of that name; an unknown name leaves the list as it was.
        for (auto &p : m_printers) {
            if (p.name == name)
                p.jobs = jobs;
        }
        WriteSpooler();
    }
    void SetDriverDirectory(const std::string &dir)
    {
        m_driverDir = dir;
        WriteSpooler();
    }
    // The behaviour knobs of an emulated printer (<state>/<name>.ini).
    void SetKnobs(const std::string &name, const std::string &ini) const
    {
        WriteWholeFile(StateDir() + "/" + name + ".ini", ini);
    }
    void SeedMemory(const std::string &name, MEMORYIMAGE &image) const
    {
        ASSERT_EQ(SaveImageFile(image, StateDir() + "/" + name + ".zvd"), 0);
    }
    // The printer's memory as the emulated printer keeps it (empty when it holds nothing yet).
    void ReadMemory(const std::string &name, MEMORYIMAGE &image) const
    {
        // Clears the image first, so a caller's old contents do not remain when there is no file.
        InitImage(image);
        const std::string path = StateDir() + "/" + name + ".zvd";
        if (std::filesystem::exists(path)) {
            ASSERT_EQ(LoadImageFile(image, path), 0);
        }
    }

    // Binds the library through the spooler and makes a link over it.
    CPrinterLink &Link(int kind = DATAKIND_ADDRESS)
    {
        app.m_nKind = DATAKIND(kind);
        // The old link goes before the environment under it. A second call therefore invalidates
        // the link reference returned earlier and the old environment's discovery.
        link.reset();
        env = std::make_unique<CPrinterEnvironment>(app);
        env->BindPrinterUtility({});
        link = std::make_unique<CPrinterLink>(env->Discovery());
        return *link;
    }

    AppState app;
    std::unique_ptr<CPrinterEnvironment> env;
    std::unique_ptr<CPrinterLink> link;

private:
    void WriteSpooler() const
    {
        std::ostringstream ini;
        ini << "[Spooler]\nDriverDirectory=" << m_driverDir << "\nStateDirectory=" << StateDir() << "\n";
        // Sections are numbered from 1 in the order the printers were added.
        for (size_t i = 0; i < m_printers.size(); ++i) {
            const auto &p = m_printers[i];
            ini << "[Printer" << i + 1 << "]\nName=" << p.name << "\nDriver=" << p.driver
                << "\nSignature=" << p.signature << "\nDriverExtra=" << p.driverExtra << "\nJobs=" << p.jobs
                << "\n";
        }
        WriteWholeFile(SpoolerIni(), ini.str());
    }

    TempDir m_dir;
    std::string m_driverDir;
    std::vector<VirtualPrinter> m_printers;
};

// A second program of the user: its own state, library binding and link over the same work folder.
struct OtherProgram {
    explicit OtherProgram(const AppState &state) : app(state), env(app)
    {
        env.BindPrinterUtility({});
        link = std::make_unique<CPrinterLink>(env.Discovery());
    }
    AppState app;
    CPrinterEnvironment env;
    std::unique_ptr<CPrinterLink> link;
};

// Overwrite questions answered from a script; every question asked is recorded.
class ScriptedQuestions : public OverwriteQuestions {
public:
    explicit ScriptedQuestions(std::vector<int> answers = {}) : m_answers(std::move(answers)) {}

    // Only informs, so it takes no answer from the script.
    void ShowNameSlotUsed(const std::string &message) override { asked.push_back("name:" + message); }
    bool AskOverwrite(const std::string &message) override
    {
        asked.push_back("single:" + message);
        // Any answer other than OVERWRITE_YES counts as a refusal.
        return Next() == OVERWRITE_YES;
    }
    OverwriteAnswer AskOverwriteMany(const std::string &message) override
    {
        asked.push_back("many:" + message);
        return OverwriteAnswer(Next());
    }
    OverwriteAnswer AskNameSlotUsedMany(const std::string &message) override
    {
        asked.push_back("names:" + message);
        return OverwriteAnswer(Next());
    }
    void RepaintView() override { ++repaints; }

    std::vector<std::string> asked;
    int repaints = 0;

private:
    int Next()
    {
        // A script that has run out cancels. With the single answer OVERWRITE_YES, the first
        // question is accepted and the next one is cancelled.
        if (m_next >= m_answers.size())
            return OVERWRITE_CANCEL;
        return m_answers[m_next++];
    }
    std::vector<int> m_answers;
    size_t m_next = 0;
};

class CountingProgress : public LinkProgress {
public:
    // Leaves pos alone, so steps add up over several ranges.
    void SetRange(int n) override { range = n; }
    int GetPos() const override { return pos; }
    void Step() override { ++pos; }
    void Hide() override { ++hides; }
    void Show() override { ++shows; }
    int range = 0;
    int pos = 0;
    int hides = 0;
    int shows = 0;
};

} // namespace nubo::test
