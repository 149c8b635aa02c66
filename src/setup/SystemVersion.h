#pragma once

#include <QString>

namespace nubo::setup {

// The operating system SetUp runs on, as uname(2) reports it.
struct SYSTEMVERSION {
    bool bKnown = false; // false when the version could not be read
    QString strSystem;   // "Linux", …
    int nMajor = 0;      // kernel release, "6.1.0-…" gives 6 and 1
    int nMinor = 0;
};

class CSystemVersion {
public:
    // Oldest kernel release NUBO is installed on.
    static constexpr int kMinimumMajor = 4;

    // The running system.
    static SYSTEMVERSION Get();

    // Reads a kernel release such as "6.1.0-18-amd64" into a version of the named system.
    static SYSTEMVERSION FromRelease(const QString &strSystem, const QString &strRelease);

    // True when NUBO can be installed: Linux with a kernel release of at least kMinimumMajor. A version
    // that could not be read is taken as a suitable system.
    static bool IsTargetSystem(const SYSTEMVERSION &version);
};

} // namespace nubo::setup
