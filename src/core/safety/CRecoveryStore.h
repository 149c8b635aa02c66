#pragma once

// The unsaved work of the panes, kept in the recovery folder of the work folder so that a crash, a kill
// or the end of the session loses none of it. Per pane this process keeps one image (a document file,
// "<writer>-<pane>-<n>.zvd") and its record ("<writer>-<pane>.rec", see RecoveryRecord.h; the writer is
// "<pid>.<start time>"), both written through
// the safe replacement: a new image under a new name first, then the record that names it, then the
// previous image goes. Whenever the process dies, the record on disk is the previous one or the new one,
// and names an image that is whole.
//
// While a store keeps anything, it holds a lock on "<writer>.lock" in the folder (a lock of the open file
// description, released by the system when the process dies), so a later start tells the records of a
// live process from those left by a dead one: only the latter are listed, restored or discarded.
//
// While the glyph editor is open on a pane with a drawing not yet stored, the pane's keeping also
// writes that glyph, alone in its slot, as a second image ("<writer>-<pane>-g<n>.zvd") that the same
// record names; the pane's own image stays as the pane has it, so that the drawing comes back as a
// change of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/FileErrors.h"
#include "model/MemoryImage.h"
#include "safety/RecoveryRecord.h"

namespace nubo {

class CRecoveryStore {
public:
    // The drawing of a glyph editor: the glyph entry it would store, and the slot it would go to.
    struct Glyph {
        int slot = -1;
        MEMORYENTRY entry;
    };

    // A store in folder (made with mode 0700 when it is missing, at the first keeping).
    explicit CRecoveryStore(std::string folder);
    ~CRecoveryStore();
    CRecoveryStore(const CRecoveryStore &) = delete;
    CRecoveryStore &operator=(const CRecoveryStore &) = delete;

    // The recovery folder of a work folder.
    static std::string FolderIn(const std::string &workFolder);
    const std::string &Folder() const { return m_strFolder; }

    // Keeps the image of pane (0 left, 1 right) showing kind, and with glyph the editor's drawing on it.
    // The image itself is left as it was. On failure (FileErrors.h: a full disk gives -12) the previous
    // record of the pane stays as it was.
    FileResult Keep(int pane, MEMORYIMAGE &image, int kind, const Glyph *glyph = nullptr,
                    bool printerPane = false);
    // Removes this process's record of pane and its image; nothing when there is none.
    void Remove(int pane);
    // Removes every record of this process and its lock (a normal end).
    void RemoveAll();
    // Removes what dead writers left that no record needs: an image their record does not name (a
    // keeping cut short) and the lock file of a writer without records. Returns how many files went.
    int RemoveLeftovers() const;
    // The start of the names of this process's files.
    const std::string &Writer() const { return m_strWriter; }
    // Whether this process keeps a record of pane.
    bool Keeps(int pane) const { return m_nSequence[pane] != 0; }

    // The records left by processes that no longer run, oldest first by name; each one that cannot be
    // read, or whose image is missing, is marked damaged.
    std::vector<RecoveryRecord> ListLeft() const;
    // The image of a left record, as the pane had it: modified, with the document's path, untitled mark
    // and identity. A record with a drawing gives it in glyph, or without glyph stores it in its slot of
    // the image. -10 for a damaged record or an image that does not match it (image untouched), -13
    // when there is no such left record.
    FileResult Restore(const std::string &id, MEMORYIMAGE &into, Glyph *glyph = nullptr) const;
    // Removes a left record, its images and, with its last record, its writer's lock file. False when
    // there is no such left record.
    bool Discard(const std::string &id) const;

private:
    bool HoldLock();
    bool WriteRecord(int pane, const RecoveryRecord &record);
    std::string PathOf(const std::string &name) const { return m_strFolder + "/" + name; }
    std::string IdOf(int pane) const;
    std::string ImageName(int pane, uint64_t sequence) const;
    std::string GlyphImageName(int pane, uint64_t sequence) const;
    // Writes the glyph alone in its slot as the image name; its size and hash into record.
    FileResult WriteGlyphImage(const Glyph &glyph, const std::string &name, RecoveryRecord &record) const;
    // Unlinks the images of the pane's keeping sequence.
    void RemoveImages(int pane, uint64_t sequence, bool glyph) const;
    // Whether the image file name holds the bytes of that size and hash.
    bool ImageMatches(const std::string &name, uint64_t size, uint64_t hash) const;
    // The glyph entry of a sound record's glyph image, read back into glyph.
    FileResult LoadGlyph(const RecoveryRecord &record, Glyph &glyph) const;
    // The record of a left writer by id; none for an id of a live process or of no record.
    std::optional<RecoveryRecord> FindLeft(const std::string &id) const;

    std::string m_strFolder;
    int64_t m_nPid = 0;
    std::string m_strWriter; // "<pid>.<start>": the start of the names of this process's files
    int m_lockFd = -1;
    uint64_t m_nSequence[2] = {0, 0};  // the number of the pane's current image, 0 when none is kept
    bool m_bGlyph[2] = {false, false}; // the pane's current keeping has a glyph image
};

} // namespace nubo
