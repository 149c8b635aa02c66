#include "app/AppState.h"

#include "app/IniFile.h"
#include "app/PathParts.h"
#include "app/RunningProgram.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/UserFolders.h"
#include "app/WorkFolder.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace nubo {

namespace {

const char *ListFolderName(DATAKIND kind)
{
    switch (kind) {
    case DATAKIND_ADDRESS:
        return "Adrsdata";
    case DATAKIND_NAME:
        return "Namedata";
    default:
        return "DATA";
    }
}

} // namespace

AppState::AppState() : m_strTitle(LoadString(IDS_APP_TITLE))
{
    ResetUsableCounts();
}

void AppState::SetProgramFolder()
{
    std::string exe = RunningProgramFile();
    if (exe.empty()) {
        // Without /proc the current folder is the best guess left.
        std::error_code ec;
        std::string cwd = std::filesystem::current_path(ec).string();
        m_strProgramDir = ec || cwd.empty() ? "/" : cwd;
        return;
    }
    SetProgramFolder(exe);
}

void AppState::SetProgramFolder(const std::string &programFile)
{
    std::string path = programFile;
    // The full, resolved name where the file exists, as the program's long path name.
    if (char *resolved = ::realpath(programFile.c_str(), nullptr)) {
        path = resolved;
        std::free(resolved);
    }
    m_strProgramDir = FolderToOpen(path);
}

void AppState::ReadModelList()
{
    m_listModels.clear();
    IniFile ini;
    if (!ini.Load(GetProgramFolder() + "printers.ini"))
        return;
    // The names are read into one buffer of 2048 bytes, each with its terminating NUL and one more NUL
    // at the end; a section whose name does not fit ends the list.
    size_t used = 1;
    for (const std::string &name : ini.SectionNames()) {
        if (name.empty())
            continue;
        used += name.size() + 1;
        if (used > kSectionNamesBudget)
            break;
        ORBELMODELINFO model;
        model.strModelName = name;
        model.strDriverName = ini.GetString(name, "driver", {}, kValueMaxChars);
        model.strFileName = ini.GetString(name, "filename", {}, kValueMaxChars);
        model.nGlyphSizes = ini.GetInt(name, "glyph", -1);
        m_listModels.push_back(std::move(model));
    }
}

void AppState::SetUpWorkFolder()
{
    m_strWorkDir = MakeWorkFolder();
    // The program's own folder is shared by every user and often read-only: the work goes to a private
    // folder of the user's instead.
    if (m_strWorkDir.empty())
        m_strWorkDir = MakePrivateWorkFolder();
}

std::string AppState::GetProgramFolder() const
{
    if (!m_strProgramDir.empty() && m_strProgramDir.back() == '/')
        return m_strProgramDir;
    return m_strProgramDir + "/";
}

std::string AppState::MakeDataFolder(bool forLists) const
{
    std::string folder = GetDataFolder(forLists);
    EnsureFolderPath(folder);
    return folder;
}

std::string AppState::GetDataFolder(bool forLists) const
{
    std::string root;
    if (const char *env = std::getenv("NUBO_DATA_DIR"); env && *env)
        root = env;
    else if (!m_strDataRoot.empty())
        root = m_strDataRoot;
    else if (std::string documents = DocumentsFolder(); !documents.empty())
        root = documents + "/NUBO";
    else
        root = m_strProgramDir; // no home folder at all: beside the program, as before
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (root != "/")
        root += '/';
    return root + (forLists ? ListFolderName(m_nKind) : "DATA");
}

void AppState::ResetUsableCounts()
{
    m_nUsableCount = {kFileSlots, kAddressSlots, kNameSlots, kGlyphSlots};
}

void AppState::LimitUsableCount(int n)
{
    if (!IsValidKind(m_nKind))
        return;
    int32_t &count = m_nUsableCount[static_cast<size_t>(m_nKind)];
    if (n < count)
        count = n;
}

} // namespace nubo
