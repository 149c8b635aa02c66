#pragma once

// The program's temporary files: the staging file of a replacement, the old bytes kept while a file is
// rewritten in place, the intermediate files of a spreadsheet conversion. Every one is made here, named
// ".~nubo-<uid>-<pid>-XXXXXX" so that it says whose it is, and locked (a write lock of its open file
// description) for as long as its writer holds it. The lock goes with the descriptor, and the system
// releases it when the process dies; so a file of this name that can be locked is one nobody is writing.
//
// The old bytes of a file rewritten in place are kept under ".~nubo-kept-<uid>-<pid>-XXXXXX" instead:
// when they cannot be written back they are the only copy left, and nothing removes them.
//
// RemoveStale removes such files that are left behind: it is run on a folder before a save into it
// and at start-up on the program's own folders.

#include <cstdint>
#include <string>

#include <sys/types.h>

namespace nubo {

class CTempFile {
public:
    static constexpr char kPrefix[] = ".~nubo-";
    static constexpr char kKeptPrefix[] = ".~nubo-kept-";
    enum class Kind { Temporary, KeptOnFailure };
    // A left-behind file younger than this may still be about to be locked by a writer that has just
    // made it; it stays.
    static constexpr int64_t kStaleAge = 60;

    CTempFile() = default;
    ~CTempFile();
    CTempFile(const CTempFile &) = delete;
    CTempFile &operator=(const CTempFile &) = delete;

    // Makes a new, empty file in folder with the given mode (less the umask), never reusing or following
    // an existing name, and locks it. 0, or the errno of the failure.
    int Create(const std::string &folder, mode_t mode, Kind kind = Kind::Temporary);
    // Create in $TMPDIR, else /tmp.
    int CreateInTempFolder();
    const std::string &Path() const { return m_strPath; }
    // The locked descriptor (write only), -1 when there is none.
    int Handle() const { return m_fd; }
    // The file was renamed into its place: forgets its name and lets the lock go.
    void Release();
    // Removes the file (also done by the destructor while it is held).
    void Remove();

    // $TMPDIR without a trailing '/', else /tmp.
    static std::string TempFolder();
    // True when name has the shape of the program's temporaries of the given user.
    static bool IsTempName(const std::string &name, uid_t user);
    // Removes from folder the temporaries of this user that no process holds and whose last change is
    // at least kStaleAge seconds before now; nothing else. Returns how many went.
    static int RemoveStale(const std::string &folder);

private:
    std::string m_strPath;
    int m_fd = -1;
};

} // namespace nubo
