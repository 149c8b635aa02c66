#pragma once

// A new version of a file, written beside it under a temporary name and put in its place only when
// it is complete. Until Commit succeeds the old file stays untouched; an uncommitted temporary file
// is removed.

#include <string>

namespace nubo {

class CReplacementFile {
public:
    CReplacementFile() = default;
    ~CReplacementFile();
    CReplacementFile(const CReplacementFile &) = delete;
    CReplacementFile &operator=(const CReplacementFile &) = delete;

    // Creates the empty temporary file in the target's folder. False when the folder cannot be
    // written, or when the target exists and is no regular file, is not writable or is marked
    // read-only. A target that is a symbolic link is replaced where the link points.
    bool Create(const std::string &target);
    // Path of the temporary file to write to.
    const std::string &Path() const { return m_strTemp; }
    // Flushes the temporary file to the disk, gives it the mode a newly created file would have (or
    // the mode of the file it replaces) and renames it over the target.
    bool Commit();
    // Removes the temporary file (also done by the destructor when not committed).
    void Discard();

private:
    std::string m_strTarget;
    std::string m_strTemp;
};

} // namespace nubo
