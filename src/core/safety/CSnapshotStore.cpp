#include "safety/CSnapshotStore.h"

#include "app/CGxFile.h"
#include "app/UserFolders.h"
#include "link/DocumentSave.h"
#include "model/CReplacementFile.h"
#include "model/ZvdFile.h"
#include "safety/CFolderLock.h"
#include "safety/SnapshotRestore.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include <unistd.h>

namespace nubo {

namespace {

int64_t SystemNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The whole file's bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string &path)
{
    CGxFile file;
    if (!file.OpenFile(path, CGxFile::modeRead))
        return std::nullopt;
    std::string text;
    char buffer[4096];
    while (const uint32_t got = file.ReadBytes(buffer, sizeof buffer)) {
        // A count above the buffer size is treated as a failed read, and must be caught here
        // because append would read past the buffer.
        if (got > sizeof buffer)
            return std::nullopt;
        text.append(buffer, got);
    }
    return text;
}

// A new image holding only the kind's entries of image; null when memory runs out.
std::unique_ptr<MEMORYIMAGE> KindCopy(const MEMORYIMAGE &image, int kind)
{
    auto copy = std::make_unique<MEMORYIMAGE>();
    InitImage(*copy);
    const auto from = Table(image, kind);
    // Entries keep their slot index in the copy, because Settle later compares snapshot and
    // printer slot by slot.
    for (size_t i = 0; i < from.size(); ++i) {
        if (from[i].bPresent && !CopyEntry(*copy, kind, int(i), from[i]))
            return nullptr;
    }
    return copy;
}

// The number of a file named "<digits>.zvd"; none for any other name, INT64_MAX for a number too long.
std::optional<int64_t> NumberedFile(const std::string &name)
{
    constexpr std::string_view kEnding = ".zvd";
    if (name.size() <= kEnding.size() || !name.ends_with(kEnding))
        return std::nullopt;
    const std::string_view digits(name.data(), name.size() - kEnding.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int64_t value = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc{})
        return INT64_MAX;
    return value;
}

// Merges two slot lists into one that is ascending and free of duplicates: {5, 2} and {2, 7} give
// {2, 5, 7}. Take and Settle compare slot lists with ==, which only works on this form.
std::vector<int> Union(std::vector<int> a, const std::vector<int> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

} // namespace

CSnapshotStore::CSnapshotStore(const std::string &workFolder, const std::string &printerName, Clock clock,
                               SnapshotLimits limits)
    : m_strFolder(workFolder + "/snapshots/" + FolderNameOf(printerName)),
      m_clock(clock ? std::move(clock) : Clock(SystemNow)), m_limits(limits)
{
}

std::string CSnapshotStore::FolderNameOf(const std::string &printerName)
{
    std::string name;
    for (size_t i = 0; i < printerName.size(); ++i) {
        const char c = printerName[i];
        // The escape character is escaped too, so "a/b" becomes "a%2Fb" while a printer really
        // named "a%2Fb" becomes "a%252Fb".
        if (c == '%')
            name += "%25";
        else if (c == '/')
            name += "%2F";
        else if (c == '.' && i == 0)
            name += "%2E";
        else
            name += c;
    }
    // A lone "%" cannot clash with another printer, since in every other result a "%" is followed
    // by two hex digits.
    return name.empty() ? "%" : name;
}

bool CSnapshotStore::IsSnapshotFile(const std::string &workFolder, const std::string &path)
{
    if (workFolder.empty() || path.empty())
        return false;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path snapshots = fs::weakly_canonical(fs::path(workFolder) / "snapshots", error);
    if (error)
        return false;
    const fs::path file = fs::weakly_canonical(fs::path(path), error);
    return !error && file.has_parent_path() && file.parent_path().parent_path() == snapshots;
}

std::string CSnapshotStore::PathOf(int id) const
{
    return m_strFolder + "/" + std::to_string(id) + ".zvd";
}

std::string CSnapshotStore::IndexPath() const
{
    return m_strFolder + "/index.txt";
}

std::vector<SnapshotRecord> CSnapshotStore::List() const
{
    return ParseSnapshotIndex(ReadFileBytes(IndexPath()).value_or(std::string()));
}

bool CSnapshotStore::Find(int id, SnapshotRecord &record) const
{
    for (SnapshotRecord &r : List()) {
        if (r.nId == id) {
            record = std::move(r);
            return true;
        }
    }
    return false;
}

// A file that is missing or unreadable counts as not intact. The hash is computed only when the
// size already matches.
bool CSnapshotStore::IsIntact(const SnapshotRecord &record) const
{
    const std::optional<std::string> bytes = ReadFileBytes(PathOf(record.nId));
    return bytes && bytes->size() == record.nSize && SnapshotHash(*bytes) == record.nHash;
}

// Does not check the file against the index; SameAsSnapshot and Settle call IsIntact first.
FileResult CSnapshotStore::Load(int id, MEMORYIMAGE &image) const
{
    return LoadImageFile(image, PathOf(id));
}

FileResult CSnapshotStore::WriteIndex(const std::vector<SnapshotRecord> &records) const
{
    const std::string text = FormatSnapshotIndex(records);
    CReplacementFile target;
    if (!target.Create(IndexPath()))
        return FILE_OPEN_FAILED;
    {
        // This scope closes the staging file before Commit puts it in the index's place.
        CGxFile file;
        if (!file.OpenFile(target.Path(),
                           CGxFile::modeWrite | CGxFile::shareExclusive | CGxFile::modeNoFollow))
            return FILE_OPEN_FAILED;
        if (!file.WriteAll({reinterpret_cast<const uint8_t *>(text.data()), text.size()})) {
            const FileResult r = MapFileErrorCause(file.GetLastFileError());
            // A cause that maps to FILE_OK still belongs to a failed write, so a general error
            // replaces it; otherwise the caller would take the failure for success.
            return r == FILE_OK ? FILE_ACCESS_ERROR : r;
        }
    }
    if (!target.Commit()) {
        const FileResult r = MapFileErrorCause(target.GetLastFileError());
        return r == FILE_OK ? FILE_ACCESS_ERROR : r;
    }
    return FILE_OK;
}

FileResult CSnapshotStore::WhyNotWritten(FileResult r) const
{
    // A file that cannot be made in a folder that exists is kept out by the folder's rights, not
    // missing: the message says so instead of "not found".
    if ((r == FILE_OPEN_FAILED || r == FILE_ACCESS_DENIED) && ::access(m_strFolder.c_str(), W_OK | X_OK) != 0)
        return FILE_READ_ONLY;
    return r;
}

bool CSnapshotStore::SameAsSnapshot(const SnapshotRecord &record, const MEMORYIMAGE &image, int kind) const
{
    if (record.nKind != kind)
        return false;
    auto kept = std::make_unique<MEMORYIMAGE>();
    InitImage(*kept);
    // The order matters: a document changed since it was written fails IsIntact and is never
    // matched, so Take then writes a fresh snapshot instead of relying on it.
    return IsIntact(record) && Load(record.nId, *kept) == FILE_OK && SameEntries(*kept, image, kind);
}

std::optional<int> CSnapshotStore::NextId(const std::vector<SnapshotRecord> &records) const
{
    // Above every listed id and every numbered file, so that a damaged index never leads to an older
    // snapshot's file being written over.
    int64_t highest = 0;
    for (const SnapshotRecord &r : records)
        highest = std::max<int64_t>(highest, r.nId);
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(m_strFolder, error)) {
        if (const std::optional<int64_t> n = NumberedFile(entry.path().filename().string()))
            highest = std::max(highest, *n);
    }
    if (error || highest >= INT_MAX)
        return std::nullopt;
    return int(highest + 1);
}

void CSnapshotStore::Prune(std::vector<SnapshotRecord> &records, int64_t now) const
{
    // From the newest back: the first ones always stay; then each one while it is young and fits in
    // the bounds, and from the first one that does not, every older one goes.
    std::vector<bool> keep(records.size(), false);
    size_t files = 0;
    uint64_t bytes = 0;
    bool fits = true;
    for (size_t n = 0; n < records.size(); ++n) {
        const SnapshotRecord &r = records[records.size() - 1 - n];
        fits = fits && now - r.nTime < m_limits.keepAge && files < m_limits.maxFiles &&
               r.nSize <= m_limits.maxBytes - std::min(bytes, m_limits.maxBytes);
        if (n < m_limits.keepCount || fits) {
            keep[records.size() - 1 - n] = true;
            ++files;
            bytes += r.nSize;
        }
    }
    std::vector<SnapshotRecord> kept;
    for (size_t i = 0; i < records.size(); ++i) {
        if (keep[i])
            kept.push_back(std::move(records[i]));
        else
            std::remove(PathOf(records[i].nId).c_str()); // quietly: a file that stays behind is only unlisted
    }
    records = std::move(kept);
}

FileResult CSnapshotStore::Take(const MEMORYIMAGE &image, int kind, const std::string &command,
                                const std::vector<int> &slots, SnapshotTaken *taken)
{
    if (!IsValidKind(kind))
        return FILE_ACCESS_ERROR;
    if (!EnsureFolderPath(m_strFolder))
        return FILE_FOLDER_FAILED;
    const CFolderLock lock(m_strFolder);
    if (!lock.IsHeld())
        return WhyNotWritten(FILE_OPEN_FAILED);
    std::vector<SnapshotRecord> records = List();
    std::vector<int> changed = Union({}, slots);
    std::erase_if(changed, [kind](int slot) { return slot < 0 || slot >= SlotCount(kind); });
    if (!records.empty() && SameAsSnapshot(records.back(), image, kind)) {
        SnapshotRecord &newest = records.back();
        const std::vector<int> earlier = newest.changedSlots;
        // What an earlier batch left in the slots this one changes is no longer known until Settle.
        const auto leftBefore = newest.leftBehind;
        std::erase_if(newest.leftBehind, [&changed](const auto &item) {
            return std::binary_search(changed.begin(), changed.end(), item.first);
        });
        if (Union(newest.changedSlots, changed) != newest.changedSlots || newest.leftBehind != leftBefore) {
            newest.changedSlots = Union(newest.changedSlots, changed);
            if (const FileResult r = WriteIndex(records); r != FILE_OK)
                return WhyNotWritten(r);
        }
        if (taken)
            *taken = {newest, false, earlier, changed};
        return FILE_OK;
    }

    const std::optional<int> id = NextId(records);
    if (!id)
        return FILE_NO_ID_LEFT;
    SnapshotRecord record;
    record.nId = *id;
    record.nTime = m_clock();
    record.strCommand = command;
    record.nKind = kind;
    record.changedSlots = changed;

    const std::unique_ptr<MEMORYIMAGE> copy = KindCopy(image, kind);
    if (!copy)
        return FILE_NO_MEMORY;
    const std::string path = PathOf(record.nId);
    if (const FileResult r = SaveImageFile(*copy, path); r != FILE_OK)
        return WhyNotWritten(r);
    const std::optional<std::string> written = ReadFileBytes(path);
    if (!written) {
        std::remove(path.c_str());
        return FILE_ACCESS_ERROR;
    }
    record.nSize = written->size();
    record.nHash = SnapshotHash(*written);
    records.push_back(record);
    Prune(records, record.nTime);
    FileResult r = WriteIndex(records);
    // A snapshot that cannot be found in the index again would never be offered: it is not taken.
    SnapshotRecord listed;
    if (r == FILE_OK && (!Find(record.nId, listed) || listed.nHash != record.nHash))
        r = FILE_ACCESS_ERROR;
    if (r != FILE_OK) {
        std::remove(path.c_str());
        return WhyNotWritten(r);
    }
    if (taken)
        *taken = {record, true, {}, changed};
    return FILE_OK;
}

FileResult CSnapshotStore::Settle(const SnapshotTaken &taken, const MEMORYIMAGE &after)
{
    const CFolderLock lock(m_strFolder);
    if (!lock.IsHeld())
        return FILE_OK; // no folder: nothing is listed
    std::vector<SnapshotRecord> records = List();
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&taken](const SnapshotRecord &r) { return r.nId == taken.record.nId; });
    if (it == records.end() || !IsIntact(*it))
        return FILE_OK;
    auto before = std::make_unique<MEMORYIMAGE>();
    InitImage(*before);
    if (const FileResult r = Load(it->nId, *before); r != FILE_OK)
        return r;
    const int kind = it->nKind;
    std::vector<int> changed;
    for (int slot : taken.batchSlots) {
        const MEMORYENTRY *was = GetEntry(*before, kind, slot);
        const MEMORYENTRY *now = GetEntry(after, kind, slot);
        if (was && now && !SameEntry(*was, *now))
            changed.push_back(slot);
    }
    if (taken.bNew && changed.empty()) {
        const std::string path = PathOf(it->nId);
        records.erase(it);
        if (const FileResult r = WriteIndex(records); r != FILE_OK)
            return WhyNotWritten(r);
        std::remove(path.c_str());
        return FILE_OK;
    }
    const std::vector<int> slots = Union(taken.earlierSlots, changed);
    // Of the slots the batch was to change and the record names, what the printer holds now is what
    // the batch left: a restore tells by it whether a slot was changed again since.
    std::vector<std::pair<int, uint64_t>> left;
    for (const auto &item : it->leftBehind) {
        if (!std::binary_search(taken.batchSlots.begin(), taken.batchSlots.end(), item.first))
            left.push_back(item);
    }
    for (int slot : taken.batchSlots) {
        const MEMORYENTRY *now = GetEntry(after, kind, slot);
        if (now && std::binary_search(slots.begin(), slots.end(), slot))
            left.emplace_back(slot, EntryHash(*now));
    }
    std::sort(left.begin(), left.end());
    if (slots == it->changedSlots && left == it->leftBehind)
        return FILE_OK;
    it->changedSlots = slots;
    it->leftBehind = std::move(left);
    return WhyNotWritten(WriteIndex(records));
}

} // namespace nubo
