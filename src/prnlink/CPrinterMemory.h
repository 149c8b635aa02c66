#pragma once

// The registration memory of one emulated printer, kept as a .zvd document in the state folder.
// An exchange locks the printer (a lock file beside the document), loads the memory, and saves it back;
// the document writer replaces the file whole, so a reader never sees a half-written memory.

#include "model/MemoryImage.h"

#include <string>

namespace nubo::prnlink {

class CPrinterMemory {
public:
    // The document and lock file paths of the printer in the state folder.
    CPrinterMemory(const std::string &stateDir, const std::string &printer);
    ~CPrinterMemory();
    CPrinterMemory(const CPrinterMemory &) = delete;
    CPrinterMemory &operator=(const CPrinterMemory &) = delete;

    // Takes the printer's lock (waiting for another process) and loads its memory; a printer without a
    // document has an empty memory. False when the lock or the document cannot be read.
    bool Load();
    // Writes the memory back. False when it cannot be saved (the old document stays).
    bool Save();

    MEMORYIMAGE &Image() { return m_image; }
    // Bytes in use: the lengths of all present entries.
    size_t UsedBytes() const;

private:
    std::string m_strDocument;
    std::string m_strLock;
    int m_lockFd = -1;
    MEMORYIMAGE m_image;
};

} // namespace nubo::prnlink
