#pragma once

// A zip package (an .xlsx workbook) opened with libzip, with its XML parts streamed through expat.
// A package opened for writing is changed in memory and its new bytes written over the file at Close,
// so libzip makes no temporary file of its own: the file is the caller's (a staging file).
// Every part is read in pieces with a ceiling on its unpacked size, so a damaged or hostile package
// can neither exhaust memory nor run without end.

#include "CXmlHandler.h"

#include <cstdint>
#include <string>

struct zip;
struct zip_source;

namespace nubo {

class CZipArchive {
public:
    CZipArchive() = default;
    ~CZipArchive();
    CZipArchive(const CZipArchive &) = delete;
    CZipArchive &operator=(const CZipArchive &) = delete;

    // Opens a package for reading (a regular file only: a pipe or a device is refused), or for reading
    // and replacing parts.
    bool Open(const std::string &path, bool writable);
    // Writes the changes (for a writable package) and closes; false when writing failed.
    bool Close();
    // Closes without writing anything.
    void Discard();

    bool Has(const std::string &name) const;
    // Streams one part into the handler; false when it is missing, is no well-formed XML or unpacks to
    // more than maxBytes.
    bool ParseXml(const std::string &name, CXmlHandler &handler, uint64_t maxBytes) const;
    // The whole part; false when it is missing or larger than maxBytes.
    bool ReadPart(const std::string &name, std::string &out, uint64_t maxBytes) const;
    // Replaces a part with new bytes (written at Close). The part keeps its time, so that the same
    // package filled with the same bytes is the same file whenever it is written.
    bool ReplacePart(const std::string &name, const std::string &bytes);

private:
    bool OpenInMemory(const std::string &path);
    // The bytes of the in-memory package after Close; false when they cannot be read or written.
    bool WriteBack();

    zip *m_pZip = nullptr;
    zip_source *m_pSource = nullptr; // the in-memory package of a writable one
    std::string m_strPath;           // the file a writable package goes back to
};

// The part a relationship target names, relative to the folder of the part that holds the
// relationship ("xl/workbook.xml" + "worksheets/sheet1.xml" → "xl/worksheets/sheet1.xml").
std::string ResolvePartName(const std::string &sourcePart, const std::string &target);
// The relationships part of a part ("xl/workbook.xml" → "xl/_rels/workbook.xml.rels").
std::string RelationshipsPartOf(const std::string &part);

} // namespace nubo
