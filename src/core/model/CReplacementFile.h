#pragma once

// A new version of a file, written to a staging file first and put in the target's place only when it
// is complete. Every file the program replaces goes through it: documents, exported lists and the
// emulated printer's memory.
//
// Normally the staging file lies beside the target and is renamed over it, so that the old file stays
// untouched until the new one is whole on the disk; the new file takes the owner, group and mode of
// the one it replaces. Where a rename would lose something, the new bytes are copied into the existing
// file instead:
//   - the folder takes no new files (the staging file is then made in the work folder);
//   - the file has several hard links (a new file would part this name from the others);
//   - a new file cannot be given the old one's owner or group (it would belong to whoever saves).
// Before such a copy the old bytes are kept in the work folder and flushed to the disk; when the copy
// fails they are written back. Should the process die during the copy, they stay in the work folder.
//
// The staging file and the kept old bytes are the program's temporaries (CTempFile), locked while in
// use; before a staging file is made, the ones left behind in its folder by dead writers are removed.
//
// Failures keep their cause in CGxFile's numbering.

#include <cstdint>
#include <string>

#include "app/CTempFile.h"

struct stat;

namespace nubo {

class CGxFile;

class CReplacementFile {
public:
    CReplacementFile() = default;
    ~CReplacementFile();
    CReplacementFile(const CReplacementFile &) = delete;
    CReplacementFile &operator=(const CReplacementFile &) = delete;

    // True when target may be replaced: it does not exist, or it is a regular file that may be written
    // and is not marked read-only by its permission bits (replacing it would get round the mark).
    static bool MayReplace(const std::string &target);

    // Makes the empty staging file. False when the target may not be replaced, or no staging file can
    // be made beside it nor, for an existing target, in the work folder. A target that is a symbolic
    // link is replaced where the link points.
    bool Create(const std::string &target);
    // Path of the staging file to write the new contents to.
    const std::string &Path() const { return m_staging.Path(); }
    // Flushes the new contents to the disk and puts them in the target's place. False when that
    // fails; the target then holds its old bytes.
    bool Commit();
    // Removes the staging file (also done by the destructor when not committed).
    void Discard();
    // Cause of the last failure (CGxFile's numbering), 0 when none.
    uint32_t GetLastFileError() const { return m_nLastError; }

private:
    bool Fail(int err);
    bool TakeOverOwner(const CGxFile &staging, const struct stat &old);
    bool RenameOverTarget(CGxFile &staging, const struct stat *old);
    bool CopyInPlace(CGxFile &staging);

    std::string m_strTarget;
    CTempFile m_staging;    // locked while it is written
    bool m_bBeside = false; // the staging file lies in the target's folder
    uint32_t m_nLastError = 0;
};

} // namespace nubo
