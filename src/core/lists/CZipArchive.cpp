/*
 * Opens a zip package through the shared libzip function table and reads its parts in pieces of up
 * to 64 KiB. A package opened for reading works on a file descriptor; one opened for writing is
 * loaded whole into a libzip buffer source, changed there by ReplacePart and written over its file
 * by Close. The writable one holds its own reference to that source, because the new bytes can be
 * read from it only after the archive is closed. ParseXml and ReadPart are two consumers of one
 * reading loop, which enforces the size ceiling for both.
 */
#include "CZipArchive.h"

#include "CZipLibrary.h"
#include "app/CGxFile.h"

#include <cstdlib>
#include <cstring>
#include <expat.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace nubo {

namespace {

constexpr size_t kChunk = 64 * 1024;
// Largest package changed in memory; a workbook template is far smaller.
constexpr uint32_t kWritableLimit = 64u * 1024 * 1024;

// Passed through expat's user data pointer, so that the C callbacks reach both the handler and the
// parser they may have to stop. It lives on ParseXml's stack, which outlasts the parse.
struct ParseState {
    CXmlHandler *handler;
    XML_Parser parser;
};

// Called after each handler callback, since expat knows nothing of the handler's own stop flag.
// XML_FALSE makes the stop final: XML_Parse then returns an error status, so ParseXml has to ask
// the handler whether the error was a wanted stop.
void StopIfAsked(ParseState *state)
{
    if (state->handler->Stopped())
        XML_StopParser(state->parser, XML_FALSE);
}

void XMLCALL StartElement(void *data, const XML_Char *name, const XML_Char **attrs)
{
    auto *state = static_cast<ParseState *>(data);
    state->handler->OnStart(LocalName(name), attrs);
    StopIfAsked(state);
}

void XMLCALL EndElement(void *data, const XML_Char *name)
{
    auto *state = static_cast<ParseState *>(data);
    state->handler->OnEnd(LocalName(name));
    StopIfAsked(state);
}

void XMLCALL CharacterData(void *data, const XML_Char *text, int len)
{
    auto *state = static_cast<ParseState *>(data);
    // The text has no terminating zero, so the length must go with it. Expat may also deliver one
    // run of text in several calls, which a handler has to join itself.
    state->handler->OnText(std::string_view(text, size_t(len)));
    StopIfAsked(state);
}

// Reads a part in pieces, giving each to `take`; false on a read error, a missing part or an
// unpacked size above maxBytes. `take` returns false to stop early (not an error).
template <typename Take> bool StreamPart(zip *archive, const std::string &name, uint64_t maxBytes, Take take)
{
    if (!archive)
        return false;
    const CZipLibrary *lib = CZipLibrary::Get(); // loaded, since there is an archive
    // Part names match whatever their letter case: a lookup of "xl/Workbook.xml" finds
    // "xl/workbook.xml". Has and ReplacePart search the same way, so the three agree on which
    // entry a name means.
    const zip_int64_t index = lib->nameLocate(archive, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        return false;
    zip_file_t *file = lib->fopenIndex(archive, zip_uint64_t(index), 0);
    if (!file)
        return false;
    std::vector<char> buffer(kChunk);
    uint64_t total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t got = lib->fread(file, buffer.data(), buffer.size());
        if (got < 0) {
            ok = false;
            break;
        }
        // The bytes actually unpacked are counted, not a size stated in the package, and the check
        // comes before `take` sees the piece. With maxBytes 100000, a first piece of 65536 passes
        // and a second full one makes 131072 and fails; a part of exactly maxBytes is accepted.
        total += uint64_t(got);
        if (total > maxBytes) {
            ok = false;
            break;
        }
        // The read of zero bytes is handed on as well, as an empty piece marked last, before the
        // loop ends. Expat needs that final call to notice a document that breaks off with
        // elements still open.
        if (!take(std::string_view(buffer.data(), size_t(got)), got == 0))
            break;
        if (got == 0)
            break;
    }
    lib->fclose(file);
    return ok;
}

} // namespace

CZipArchive::~CZipArchive()
{
    Discard();
}

bool CZipArchive::Open(const std::string &path, bool writable)
{
    // Whatever was open before is dropped unwritten, so a failed Open leaves no older package
    // behind.
    Discard();
    const CZipLibrary *lib = CZipLibrary::Get();
    if (!lib)
        return false;
    int error = 0;
    if (writable)
        return OpenInMemory(path);
    // Read through a descriptor opened without waiting, so that a pipe or a device is refused before
    // libzip could wait on it.
    const int fd = OpenInputFile(path, UINT64_MAX);
    if (fd < 0)
        return false;
    m_pZip = lib->fdopen(fd, ZIP_RDONLY, &error);
    if (!m_pZip)
        ::close(fd); // libzip owns the descriptor only once it has opened the package
    return m_pZip != nullptr;
}

bool CZipArchive::OpenInMemory(const std::string &path)
{
    const CZipLibrary *lib = CZipLibrary::Get();
    std::string bytes;
    {
        CGxFile file;
        uint32_t length = 0;
        if (!file.OpenFile(path, CGxFile::modeRead | CGxFile::modeRegularOnly) ||
            file.GetFileLength(length) != 1 || length > kWritableLimit)
            return false;
        bytes.resize(length);
        if (length > 0 && file.ReadBytes(bytes.data(), length) != length)
            return false;
    }
    // The buffer must come from malloc, because the source is created with the flag that makes
    // libzip release it with free. At least one byte is requested, since malloc(0) may return null
    // and would look like a lack of memory.
    void *copy = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (!copy)
        return false;
    std::memcpy(copy, bytes.data(), bytes.size());
    zip_error_t error{};
    m_pSource = lib->sourceBufferCreate(copy, bytes.size(), 1, &error);
    // Ownership of the copy passes to the source only on success; until then it has to be freed
    // here.
    if (!m_pSource) {
        std::free(copy);
        return false;
    }
    m_pZip = lib->openFromSource(m_pSource, 0, &error);
    if (!m_pZip) {
        lib->sourceFree(m_pSource); // not taken by the failed open
        m_pSource = nullptr;
        return false;
    }
    // The archive took the source; it is kept past the archive, whose close writes the new package
    // into it.
    lib->sourceKeep(m_pSource);
    m_strPath = path;
    return true;
}

bool CZipArchive::WriteBack()
{
    const CZipLibrary *lib = CZipLibrary::Get();
    // Runs after the archive has been closed, when the kept source holds the rewritten package.
    if (lib->sourceOpen(m_pSource) != 0)
        return false;
    std::string bytes;
    std::vector<char> buffer(kChunk);
    zip_int64_t got = 0;
    while ((got = lib->sourceRead(m_pSource, buffer.data(), buffer.size())) > 0)
        bytes.append(buffer.data(), size_t(got));
    lib->sourceClose(m_pSource);
    // The package is complete in memory before the file is opened, so a failed read leaves the
    // file on disk untouched. The size check guards the cast to the 32-bit length that WriteBytes
    // is given.
    if (got < 0 || bytes.size() > UINT32_MAX)
        return false;
    CGxFile file;
    return file.OpenFile(m_strPath, CGxFile::modeCreate | CGxFile::modeWrite | CGxFile::modeNoFollow) &&
           (bytes.empty() || file.WriteBytes(bytes.data(), uint32_t(bytes.size())) == 1) &&
           file.SyncToDisk() == 1;
}

bool CZipArchive::Close()
{
    if (!m_pZip)
        return false;
    const CZipLibrary *lib = CZipLibrary::Get();
    // A failed zip_close leaves the archive allocated, so it still has to be discarded.
    bool ok = lib->close(m_pZip) == 0;
    if (!ok)
        lib->discard(m_pZip);
    m_pZip = nullptr;
    if (m_pSource) {
        // WriteBack is skipped when closing the archive failed, which keeps incomplete bytes out
        // of the file. Our reference to the source is released in either case.
        ok = ok && WriteBack();
        lib->sourceFree(m_pSource);
        m_pSource = nullptr;
    }
    return ok;
}

void CZipArchive::Discard()
{
    // The library is asked for only when there is something to release, so destroying an archive
    // that was never opened does not load libzip.
    const CZipLibrary *lib = m_pZip || m_pSource ? CZipLibrary::Get() : nullptr;
    if (m_pZip)
        lib->discard(m_pZip);
    m_pZip = nullptr;
    if (m_pSource)
        lib->sourceFree(m_pSource);
    m_pSource = nullptr;
}

bool CZipArchive::Has(const std::string &name) const
{
    return m_pZip && CZipLibrary::Get()->nameLocate(m_pZip, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

bool CZipArchive::ParseXml(const std::string &name, CXmlHandler &handler, uint64_t maxBytes) const
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        return false;
    ParseState state{&handler, parser};
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, StartElement, EndElement);
    XML_SetCharacterDataHandler(parser, CharacterData);
    bool wellFormed = true;
    const bool read = StreamPart(m_pZip, name, maxBytes, [&](std::string_view piece, bool last) {
        const XML_Status status = XML_Parse(parser, piece.data(), int(piece.size()), last ? 1 : 0);
        // The stop is tested before the error status because a stopped parse also reports an
        // error. Leaving here keeps wellFormed true, so ParseXml succeeds although the rest of the
        // part was not read.
        if (status == XML_STATUS_SUSPENDED || handler.Stopped())
            return false;
        if (status == XML_STATUS_ERROR) {
            wellFormed = XML_GetErrorCode(parser) == XML_ERROR_ABORTED && handler.Stopped();
            return false;
        }
        return true;
    });
    XML_ParserFree(parser);
    return read && wellFormed;
}

bool CZipArchive::ReadPart(const std::string &name, std::string &out, uint64_t maxBytes) const
{
    // On failure `out` may hold the pieces read before it, so the result has to be checked before
    // the text is used.
    out.clear();
    return StreamPart(m_pZip, name, maxBytes, [&](std::string_view piece, bool) {
        out.append(piece);
        return true;
    });
}

bool CZipArchive::ReplacePart(const std::string &name, const std::string &bytes)
{
    if (!m_pZip)
        return false;
    const CZipLibrary *lib = CZipLibrary::Get();
    const zip_int64_t index = lib->nameLocate(m_pZip, name.c_str(), ZIP_FL_NOCASE);
    zip_stat_t old;
    // The old time is needed after the replacement, so an entry that reports none is refused
    // before anything is changed.
    if (index < 0 || lib->statIndex(m_pZip, zip_uint64_t(index), 0, &old) != 0 ||
        !(old.valid & ZIP_STAT_MTIME))
        return false;
    void *copy = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (!copy)
        return false;
    // libzip reads the data only when the archive is closed, so it gets its own copy and the
    // caller's string may go away earlier.
    std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t *source = lib->sourceBuffer(m_pZip, copy, bytes.size(), 1);
    if (!source) {
        std::free(copy);
        return false;
    }
    // The archive takes the source only when the replacement succeeds. Otherwise freeing the
    // source here also frees the copy it owns.
    if (lib->fileReplace(m_pZip, zip_uint64_t(index), source, 0) != 0) {
        lib->sourceFree(source);
        return false;
    }
    // A new part would carry the time of writing; it keeps the old part's.
    return lib->fileSetMtime(m_pZip, zip_uint64_t(index), old.mtime, 0) == 0;
}

std::string ResolvePartName(const std::string &sourcePart, const std::string &target)
{
    // A target with a leading slash counts from the package root, so "/xl/styles.xml" gives
    // "xl/styles.xml" and the source part plays no role.
    std::string path;
    if (!target.empty() && target[0] == '/') {
        path = target.substr(1);
    } else {
        path = (std::filesystem::path(sourcePart).parent_path() / target).string();
    }
    // Remove "." and ".." segments.
    std::vector<std::string> parts;
    // "xl/worksheets/sheet1.xml" with "../drawings/drawing1.xml" arrives as
    // "xl/worksheets/../drawings/drawing1.xml"; ".." removes "worksheets" and leaves
    // "xl/drawings/drawing1.xml". A ".." with nothing left to remove is ignored, so the result
    // cannot climb above the root. Empty segments from doubled or trailing slashes are dropped.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!segment.empty() && segment != ".") {
            parts.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto &p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string RelationshipsPartOf(const std::string &part)
{
    // A part without a folder gives a path without one: "workbook.xml" becomes
    // "_rels/workbook.xml.rels".
    const std::filesystem::path name(part);
    return (name.parent_path() / "_rels" / (name.filename().string() + ".rels")).string();
}

} // namespace nubo
