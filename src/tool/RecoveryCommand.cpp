#include "RecoveryCommand.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sys/stat.h>

#include "JsonText.h"
#include "app/PathParts.h"
#include "app/WorkFolder.h"
#include "model/FileErrors.h"
#include "safety/CRecoveryStore.h"

namespace nubo {

namespace {

constexpr char kUsage[] = "recovery";

int List(const CRecoveryStore &store, std::ostream &out)
{
    out << "{\"records\":[";
    bool first = true;
    for (const RecoveryRecord &r : store.ListLeft()) {
        out << (first ? "" : ",") << "{\"id\":";
        first = false;
        WriteJsonString(out, r.id);
        out << ",\"pane\":\"" << (r.pane == 0 ? "left" : "right") << "\",\"kind\":\""
            << KindName(static_cast<DATAKIND>(r.kind)) << "\",\"time\":";
        WriteJsonString(out, r.time);
        out << ",\"path\":";
        WriteJsonString(out, r.path);
        out << ",\"glyph-slot\":";
        if (r.HasGlyph())
            out << r.glyphSlot + 1;
        else
            out << "null";
        out << ",\"untitled\":" << (r.untitled ? "true" : "false")
            << ",\"damaged\":" << (r.damaged ? "true" : "false") << '}';
    }
    out << "]}\n";
    return kToolOk;
}

bool EndsWithZvd(std::string path)
{
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path.size() > 4 && path.ends_with(".zvd");
}

// Whether the restored image may be written at path: a .zvd document in a folder that exists, not put
// over an existing file unless force says so (it may be a colleague's newer document).
bool MayWrite(const std::string &path, bool force, std::ostream &err)
{
    if (!EndsWithZvd(path)) {
        err << "nubo-tool: " << path << " is not a .zvd document; the restored work is written only as one\n";
        return false;
    }
    const std::string folder = FolderOf(path);
    struct stat st {};
    if (!folder.empty() && (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
        err << "nubo-tool: the folder " << folder << " does not exist; no folder is made\n";
        return false;
    }
    if (::lstat(path.c_str(), &st) == 0 && !force) {
        err << "nubo-tool: " << path << " already exists; give --force to replace it\n";
        return false;
    }
    return true;
}

int Restore(const CRecoveryStore &store, const std::string &id, const std::string &path, bool force,
            std::ostream &err)
{
    if (!MayWrite(path, force, err))
        return kToolFailed;
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    const FileResult loaded = store.Restore(id, *image);
    if (loaded == FILE_NOT_FOUND) {
        err << "nubo-tool: no left record " << id << '\n';
        return kToolFailed;
    }
    if (loaded != FILE_OK) {
        err << "nubo-tool: the record " << id << " is damaged and is not restored\n";
        return kToolFailed;
    }
    return SaveDocument(*image, path, err);
}

} // namespace

int RunRecovery(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const bool list = args.size() == 1 && args[0] == "list";
    const bool force = args.size() == 5 && args[4] == "--force";
    const bool restore = (args.size() == 4 || force) && args[0] == "restore" && args[2] == "--out";
    const bool discard = args.size() == 2 && args[0] == "discard";
    if (!list && !restore && !discard)
        return BadUsage(err, "recovery takes list, restore ID --out FILE.zvd [--force] or discard ID",
                        kUsage);
    const std::string work = MakeWorkFolder();
    if (work.empty()) {
        err << "nubo-tool: there is no work folder\n";
        return kToolFailed;
    }
    const CRecoveryStore store(CRecoveryStore::FolderIn(work));
    if (list)
        return List(store, out);
    if (restore)
        return Restore(store, args[1], args[3], force, err);
    if (!store.Discard(args[1])) {
        err << "nubo-tool: no left record " << args[1] << '\n';
        return kToolFailed;
    }
    return kToolOk;
}

} // namespace nubo
