/*
 * Keeps a recovery copy of each pane's document on disk and finds the copies that ended processes
 * left behind. Keep saves the image, a separate one for a glyph if there is one, and then a record
 * naming them with size and hash. A locked file, held from the first Keep until RemoveAll or the
 * destructor, marks the writer as running. ListLeft, Restore and Discard go through FindLeft,
 * which passes over running writers and checks the images against the record. The writer's name
 * starts every file name and ties images, record and lock together.
 */
#include "CRecoveryStore.h"

#include "app/CTempFile.h"
#include "app/WriteAll.h"
#include "link/DocumentSave.h"
#include "model/CReplacementFile.h"
#include "model/ZvdFile.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace nubo {

namespace {

constexpr size_t kMaxRecordBytes = 16384;
constexpr char kRecordSuffix[] = ".rec";
constexpr char kLockSuffix[] = ".lock";

// The name must be longer than the ending, so a file called just ".rec" does not count as a
// record.
bool EndsWith(const std::string &name, const std::string &end)
{
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// A folder that cannot be opened gives an empty list, the same as an empty folder. Sorting makes
// the order independent of the file system.
std::vector<std::string> NamesIn(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The small regular file at path, or none when it is missing, larger than the bound or unreadable.
std::optional<std::string> ReadSmallFile(const std::string &path)
{
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the regular-file check
    // below then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= off_t(kMaxRecordBytes)) {
        std::string bytes(size_t(st.st_size), '\0');
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        // A file that shrank after fstat ends the loop early and gives none, not a cut-off text.
        // An empty file gives an empty string.
        if (done == bytes.size())
            text = std::move(bytes);
    }
    ::close(fd);
    return text;
}

// The writer that starts a record's or an image's name ("<pid>.<start>-…"); empty when there is none.
std::string WriterOf(const std::string &name)
{
    // For "412.9000-left-3.zvd" the dot is at 3 and the dash at 8, so the writer is "412.9000".
    // Both numbers need at least one digit, and a lock file's name, having no dash, gives an empty
    // result.
    const size_t dash = name.find('-');
    const size_t dot = name.find('.');
    if (dash == std::string::npos || dot == 0 || dot == std::string::npos || dot + 1 >= dash || dash > 24)
        return {};
    for (size_t i = 0; i < dash; ++i)
        if (i != dot && (name[i] < '0' || name[i] > '9'))
            return {};
    return name.substr(0, dash);
}

// The process id of a writer.
int64_t PidOf(const std::string &writer)
{
    int64_t pid = 0;
    for (size_t i = 0; i < writer.size() && writer[i] != '.'; ++i)
        pid = pid * 10 + (writer[i] - '0');
    return pid;
}

// Takes a write lock of the open file description on fd; false when another holds one.
bool LockDescription(int fd)
{
    // The zeroed start and length cover the whole file, and open file description locks require
    // the zeroed l_pid. Such a lock also conflicts between two opens in one process, and closing
    // another descriptor of the file does not drop it.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int rc;
    do
        rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// True when the writer pid is alive: its lock file exists and is locked.
bool WriterIsAlive(const std::string &lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Getting the lock proves that nobody holds it; the close that follows gives this trial lock
    // back at once.
    const bool free = LockDescription(fd);
    ::close(fd);
    return !free;
}

std::string LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "-";
    if (::localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

// A writer is named by its process and its start, so that a later process given the same number never
// takes over the records of an earlier one.
CRecoveryStore::CRecoveryStore(std::string folder)
    : m_strFolder(std::move(folder)), m_nPid(::getpid()),
      m_strWriter(std::to_string(m_nPid) + "." + std::to_string(std::time(nullptr)))
{
}

// Closing the descriptor releases the lock but leaves the files in place, so whatever was not
// removed by RemoveAll can be found by a later process.
CRecoveryStore::~CRecoveryStore()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

std::string CRecoveryStore::FolderIn(const std::string &workFolder)
{
    return workFolder + "/recovery";
}

std::string CRecoveryStore::IdOf(int pane) const
{
    return m_strWriter + (pane == 0 ? "-left" : "-right");
}

// Writer "412.9000", pane 0 and sequence 3 give "412.9000-left-3.zvd"; the glyph's image is
// "412.9000-left-g3.zvd". FindLeft and RemoveLeftovers rely on this form.
std::string CRecoveryStore::ImageName(int pane, uint64_t sequence) const
{
    return IdOf(pane) + "-" + std::to_string(sequence) + ".zvd";
}

std::string CRecoveryStore::GlyphImageName(int pane, uint64_t sequence) const
{
    return IdOf(pane) + "-g" + std::to_string(sequence) + ".zvd";
}

void CRecoveryStore::RemoveImages(int pane, uint64_t sequence, bool glyph) const
{
    ::unlink(PathOf(ImageName(pane, sequence)).c_str());
    if (glyph)
        ::unlink(PathOf(GlyphImageName(pane, sequence)).c_str());
}

// Only the first call does the work; later ones find the descriptor open. Just the last folder
// level is created, so the work folder must already exist.
bool CRecoveryStore::HoldLock()
{
    if (m_lockFd >= 0)
        return true;
    if (::mkdir(m_strFolder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    const std::string path = PathOf(m_strWriter + kLockSuffix);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (!LockDescription(fd)) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

bool CRecoveryStore::WriteRecord(int pane, const RecoveryRecord &record)
{
    CReplacementFile file;
    if (!file.Create(PathOf(IdOf(pane) + kRecordSuffix)))
        return false;
    const std::string text = FormatRecoveryRecord(record);
    const int fd = ::open(file.Path().c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, text.data(), text.size());
    const bool closed = ::close(fd) == 0;
    // The record replaces the earlier one only after every byte was written and close reported no
    // late write error. Otherwise the earlier record stays in force.
    return written && closed && file.Commit();
}

// The glyph is saved alone in an otherwise empty image, at its own slot, because LoadGlyph takes
// it from that slot again. Saving also sets the identity from which the record gets size and hash.
FileResult CRecoveryStore::WriteGlyphImage(const Glyph &glyph, const std::string &name,
                                           RecoveryRecord &record) const
{
    auto alone = std::make_unique<MEMORYIMAGE>();
    InitImage(*alone);
    if (!CopyEntry(*alone, DATAKIND_GLYPH, glyph.slot, glyph.entry))
        return FILE_NO_MEMORY;
    const FileResult written = SaveImageFile(*alone, PathOf(name));
    record.glyphSlot = glyph.slot;
    record.glyphImage = name;
    record.glyphImageSize = alone->identity.Size();
    record.glyphImageHash = alone->identity.Hash();
    return written;
}

FileResult CRecoveryStore::Keep(int pane, MEMORYIMAGE &image, int kind, const Glyph *glyph, bool printerPane)
{
    if (!HoldLock())
        return errno == ENOSPC || errno == EDQUOT ? FILE_DISK_FULL : FILE_ACCESS_ERROR;
    // The new number is stored only at the end, so a failed attempt uses the same number again
    // next time. Zero means that the pane has nothing kept.
    const uint64_t sequence = m_nSequence[pane] + 1;
    RecoveryRecord record;
    record.pane = pane;
    record.path = image.strPath;
    record.untitled = image.bUntitled != 0;
    record.printerPane = printerPane;
    record.identity = image.identity;
    record.kind = kind;
    record.time = LocalTimeNow();
    record.pid = m_nPid;
    record.image = ImageName(pane, sequence);

    // The writer marks the image saved under the new name; the pane's image keeps what it had.
    const std::string path = image.strPath;
    const FileIdentity identity = image.identity;
    const int32_t modified = image.bModified;
    const int32_t untitled = image.bUntitled;
    FileResult written = SaveImageFile(image, PathOf(record.image));
    // Size and hash must be read before the identity is put back: at this point it describes the
    // recovery image, while record.identity already holds the document's own.
    record.imageSize = image.identity.Size();
    record.imageHash = image.identity.Hash();
    image.strPath = path;
    image.identity = identity;
    image.bModified = modified;
    image.bUntitled = untitled;
    // A glyph whose slot lies outside the table is left out, and the document is kept without it.
    const bool withGlyph = glyph && glyph->slot >= 0 && glyph->slot < kGlyphSlots;
    if (written == FILE_OK && withGlyph)
        written = WriteGlyphImage(*glyph, GlyphImageName(pane, sequence), record);
    // The record is written last, so it never names an image that is not yet complete. With
    // sequence 3 kept, image 4 is saved first, then the record switches from 3 to 4.
    if (written == FILE_OK && !WriteRecord(pane, record)) {
        const int err = errno;
        written = err == ENOSPC || err == EDQUOT || err == EFBIG ? FILE_DISK_FULL : FILE_ACCESS_ERROR;
    }
    // The earlier record and its images are still whole here, so only the new attempt's files go.
    if (written != FILE_OK) {
        RemoveImages(pane, sequence, withGlyph);
        return written;
    }
    // The previous images may go only now, since until the commit the record on disk still named
    // them.
    if (m_nSequence[pane] != 0)
        RemoveImages(pane, m_nSequence[pane], m_bGlyph[pane]);
    m_nSequence[pane] = sequence;
    m_bGlyph[pane] = withGlyph;
    return FILE_OK;
}

void CRecoveryStore::Remove(int pane)
{
    // Nothing was kept for this pane, so there is no file to delete. After a removal the numbering
    // starts at 1 again.
    if (m_nSequence[pane] == 0)
        return;
    ::unlink(PathOf(IdOf(pane) + kRecordSuffix).c_str());
    RemoveImages(pane, m_nSequence[pane], m_bGlyph[pane]);
    m_nSequence[pane] = 0;
    m_bGlyph[pane] = false;
}

// The lock goes last, so other processes see this writer as running while its records are being
// deleted. A later Keep takes the lock anew.
void CRecoveryStore::RemoveAll()
{
    Remove(0);
    Remove(1);
    if (m_lockFd < 0)
        return;
    ::unlink(PathOf(m_strWriter + kLockSuffix).c_str());
    ::close(m_lockFd);
    m_lockFd = -1;
}

std::vector<RecoveryRecord> CRecoveryStore::ListLeft() const
{
    std::vector<RecoveryRecord> left;
    for (const std::string &name : NamesIn(m_strFolder)) {
        if (!EndsWith(name, kRecordSuffix))
            continue;
        // sizeof counts the closing zero byte, hence the minus one: "412.9000-left.rec" loses four
        // characters.
        const std::string id = name.substr(0, name.size() - (sizeof kRecordSuffix - 1));
        if (auto record = FindLeft(id))
            left.push_back(std::move(*record));
    }
    return left;
}

std::optional<RecoveryRecord> CRecoveryStore::FindLeft(const std::string &id) const
{
    const std::string writer = WriterOf(id);
    // An id has to be a plain name in the folder, so one with a slash is refused, as are this
    // store's own records and those of a writer still holding its lock.
    if (writer.empty() || writer == m_strWriter || id.find('/') != std::string::npos ||
        WriterIsAlive(PathOf(writer + kLockSuffix)))
        return std::nullopt;
    const std::optional<std::string> text = ReadSmallFile(PathOf(id + kRecordSuffix));
    // A missing record gives none, while one that exists but cannot be read goes on and is
    // reported as damaged, so that the user can still discard it.
    if (!text && ::access(PathOf(id + kRecordSuffix).c_str(), F_OK) != 0)
        return std::nullopt;
    std::optional<RecoveryRecord> record = text ? ParseRecoveryRecord(*text) : std::nullopt;
    const auto soundGlyph = [this, &id](const RecoveryRecord &r) {
        return !r.HasGlyph() || (r.glyphImage.rfind(id + "-", 0) == 0 &&
                                 ImageMatches(r.glyphImage, r.glyphImageSize, r.glyphImageHash));
    };
    // The record must agree with its file name: for "412.9000-left" the process id must be 412 and
    // the image name must start with "412.9000-left-". A record therefore cannot claim the other
    // pane's image.
    if (!record || record->pid != PidOf(writer) || record->image.rfind(id + "-", 0) != 0 ||
        !ImageMatches(record->image, record->imageSize, record->imageHash) || !soundGlyph(*record)) {
        RecoveryRecord damaged;
        damaged.damaged = true;
        damaged.pid = PidOf(writer);
        // A record that parsed keeps its fields, such as path and time, even when its image fails
        // the check; otherwise just the id and the process id are known.
        if (record) {
            damaged = *record;
            damaged.damaged = true;
        }
        record = damaged;
    }
    record->id = id;
    return record;
}

// Images go first and locks second, because a lock may be deleted only when no file of its writer
// remains. The result counts the files really deleted.
int CRecoveryStore::RemoveLeftovers() const
{
    int removed = 0;
    const std::vector<std::string> names = NamesIn(m_strFolder);
    const auto remove = [this, &removed](const std::string &name) {
        if (::unlink(PathOf(name).c_str()) == 0)
            ++removed;
    };
    for (const std::string &name : names) {
        const std::string writer = WriterOf(name);
        if (writer.empty() || writer == m_strWriter || !EndsWith(name, ".zvd") ||
            WriterIsAlive(PathOf(writer + kLockSuffix)))
            continue;
        // "<writer>-<pane>-<n>.zvd" and "<writer>-<pane>-g<n>.zvd" belong to the record
        // "<writer>-<pane>.rec".
        const size_t last = name.rfind('-');
        const std::string id = name.substr(0, last);
        const std::string recordPath = PathOf(id + kRecordSuffix);
        const std::optional<std::string> text = ReadSmallFile(recordPath);
        const std::optional<RecoveryRecord> record = text ? ParseRecoveryRecord(*text) : std::nullopt;
        // A record that cannot be read keeps every image it may name, until the user discards it.
        const bool unreadable = !record && ::access(recordPath.c_str(), F_OK) == 0;
        // An image goes when its record is missing or names other images, as happens when a writer
        // ended between saving an image and committing the record.
        if (!unreadable && (!record || (record->image != name && record->glyphImage != name)))
            remove(name);
    }
    for (const std::string &name : names) {
        if (!EndsWith(name, kLockSuffix))
            continue;
        const std::string writer = name.substr(0, name.size() - (sizeof kLockSuffix - 1));
        // WriterOf needs a dash to find the end, so one is added; the comparison then accepts only
        // names that are a writer and nothing more.
        if (writer == m_strWriter || WriterOf(writer + "-") != writer || WriterIsAlive(PathOf(name)))
            continue;
        // The list was read before the first pass, so access tells whether a listed file still
        // exists. A remaining record also keeps the lock file.
        const bool hasFiles = std::any_of(names.begin(), names.end(), [&](const std::string &other) {
            return other.rfind(writer + "-", 0) == 0 && ::access(PathOf(other).c_str(), F_OK) == 0;
        });
        if (!hasFiles)
            remove(name);
    }
    return removed;
}

// Reads the file as it is now and compares it with what the record states; a file that cannot be
// opened or identified counts as no match.
bool CRecoveryStore::ImageMatches(const std::string &name, uint64_t size, uint64_t hash) const
{
    const std::string path = PathOf(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const FileIdentity image = FileIdentity::OfOpenFile(fd, path, kZvdMaxFileSize);
    ::close(fd);
    return image.IsKnown() && image.Size() == size && image.Hash() == hash;
}

FileResult CRecoveryStore::LoadGlyph(const RecoveryRecord &record, Glyph &glyph) const
{
    auto alone = std::make_unique<MEMORYIMAGE>();
    InitImage(*alone);
    const FileResult loaded = LoadImageFile(*alone, PathOf(record.glyphImage));
    if (loaded != FILE_OK)
        return loaded == FILE_NO_MEMORY ? loaded : FILE_ACCESS_ERROR;
    // FindLeft checked the file in a separate open, so the bytes actually loaded are compared once
    // more before the glyph is handed out.
    if (alone->identity.Size() != record.glyphImageSize || alone->identity.Hash() != record.glyphImageHash)
        return FILE_ACCESS_ERROR;
    glyph.slot = record.glyphSlot;
    glyph.entry = std::move(alone->glyphs[size_t(record.glyphSlot)]);
    return FILE_OK;
}

// Everything is loaded and checked in a scratch image, so a failure leaves both into and glyph
// untouched. The recovery files stay on disk until Discard.
FileResult CRecoveryStore::Restore(const std::string &id, MEMORYIMAGE &into, Glyph *glyph) const
{
    const std::optional<RecoveryRecord> record = FindLeft(id);
    if (!record)
        return FILE_NOT_FOUND;
    if (record->damaged)
        return FILE_ACCESS_ERROR;
    auto scratch = std::make_unique<MEMORYIMAGE>();
    InitImage(*scratch);
    const FileResult loaded = LoadImageFile(*scratch, PathOf(record->image));
    if (loaded != FILE_OK)
        return loaded == FILE_NO_MEMORY ? loaded : FILE_ACCESS_ERROR;
    if (scratch->identity.Size() != record->imageSize || scratch->identity.Hash() != record->imageHash)
        return FILE_ACCESS_ERROR;
    Glyph drawn;
    if (record->HasGlyph()) {
        if (const FileResult r = LoadGlyph(*record, drawn); r != FILE_OK)
            return r;
        // A caller that passes no glyph gets it placed in the image, at its slot; otherwise it is
        // handed over separately and the image keeps its own entry there.
        if (!glyph && !CopyEntry(*scratch, DATAKIND_GLYPH, drawn.slot, drawn.entry))
            return FILE_NO_MEMORY;
    }
    // Loading set the path to the recovery file and cleared the flags, so the document's own path,
    // title state and identity are put back. The content counts as modified because it came from a
    // recovery copy, not from the document's file.
    scratch->strPath = record->path;
    scratch->bUntitled = record->untitled ? 1 : 0;
    scratch->identity = record->identity;
    scratch->bModified = 1;
    TakeImage(into, *scratch);
    if (glyph)
        *glyph = std::move(drawn);
    return FILE_OK;
}

bool CRecoveryStore::Discard(const std::string &id) const
{
    // Damaged records are found too and can be discarded; those of a running writer are not.
    if (!FindLeft(id))
        return false;
    ::unlink(PathOf(id + kRecordSuffix).c_str());
    const std::string writer = WriterOf(id);
    // Both panes of a writer share one lock file. Discarding "412.9000-left" keeps it while, for
    // example, "412.9000-right.rec" is still there.
    bool othersLeft = false;
    for (const std::string &name : NamesIn(m_strFolder)) {
        if (name.rfind(id + "-", 0) == 0 && EndsWith(name, ".zvd"))
            ::unlink(PathOf(name).c_str());
        else if (name.rfind(writer + "-", 0) == 0)
            othersLeft = true;
    }
    if (!othersLeft)
        ::unlink(PathOf(writer + kLockSuffix).c_str());
    return true;
}

} // namespace nubo
