/*
 * Passes requests and answers through two files in a work folder: requests are built in memory and
 * written out, answers are read whole and then removed. Both write methods begin with the bytes of
 * link::BuildCommandRequest, and a data request appends the entry as a framed block. The object
 * itself keeps only the folder name; CreateAnswerFile leaves the open file with its caller.
 * Running out of memory while building a request or sizing a read buffer becomes a failure result,
 * not an exception.
 */
#include "CRequestFiles.h"

#include "CPrinterCommand.h"
#include "GlyphSizeFilter.h"
#include "LinkErrorText.h"
#include "LinkProtocol.h"
#include "app/CGxFile.h"

#include <new>
#include <unistd.h>

namespace nubo {

namespace {

constexpr unsigned kWriteFlags = CGxFile::modeCreate | CGxFile::modeWrite | CGxFile::shareExclusive |
                                 CGxFile::modeNoFollow | CGxFile::modePrivate;
constexpr unsigned kReadFlags = CGxFile::modeRead | CGxFile::shareExclusive | CGxFile::modeNoFollow;

void RemoveFile(const std::string &path)
{
    ::unlink(path.c_str());
}

} // namespace

CRequestFiles::CRequestFiles(std::string workDir) : m_strWorkDir(std::move(workDir)) {}

std::string CRequestFiles::RequestPath() const
{
    return m_strWorkDir + "/" + kRequestFileName;
}

std::string CRequestFiles::AnswerPath() const
{
    return m_strWorkDir + "/" + kAnswerFileName;
}

bool CRequestFiles::OpenForWriting(CGxFile &file, const std::string &path) const
{
    // An empty work folder would turn the path into "/REQORBELDATA.DAT", a file in the root
    // directory, so it is refused before the open.
    return !m_strWorkDir.empty() && file.OpenFile(path, kWriteFlags);
}

LinkCode CRequestFiles::WriteCommandRequest(const CPrinterCommand &command) const
{
    try {
        const Bytes request = link::BuildCommandRequest(command);
        CGxFile file;
        if (!OpenForWriting(file, RequestPath()))
            return LINK_FAILED;
        if (!file.WriteAll(request)) {
            file.Close();
            RemoveFile(RequestPath());
            return LINK_FAILED;
        }
        file.Close();
        return LINK_OK;
    } catch (const std::bad_alloc &) {
        return LINK_FAILED;
    }
}

LinkCode CRequestFiles::WriteDataRequest(int index, int kind, const MEMORYENTRY &entry,
                                         int32_t glyphMask) const
{
    // The order matters: SlotCount is asked only about a kind already found valid.
    if (!IsValidKind(kind) || index < 0 || index >= SlotCount(kind))
        return LINK_REQUEST_UNWRITABLE;
    try {
        PayloadView data = entry.Payload();
        std::optional<Bytes> filtered;
        if (kind == DATAKIND_GLYPH) {
            filtered = FilterGlyphSizes(data, glyphMask);
            if (!filtered)
                return LINK_UNSUPPORTED;
            // data now views the bytes held by filtered, which is why filtered is declared outside
            // this block and must live until the data block is built.
            data = *filtered;
        }
        // The command record takes the length as 16 bits, so this check must come before the cast
        // below; 65 536 would otherwise be sent as 0.
        if (data.size() > link::kMaxEntryLength)
            return LINK_UNSUPPORTED;

        CPrinterCommand command;
        // Slots are 0-based here and 1-based in the command, so index 0 is sent as 1. Only the low
        // byte of the group is sent: 0x0102 goes out as 2.
        command.BuildCommand(KindCode(DATAKIND(kind)), PRNOP_WRITE, uint8_t(index + 1),
                             uint8_t(entry.wGroup & 0xFF), uint16_t(data.size()));
        // Both parts are built before the file is opened, so a failed allocation here leaves any
        // existing request file untouched.
        const Bytes head = link::BuildCommandRequest(command);
        const Bytes block = link::BuildDataBlock(data);

        CGxFile file;
        if (!OpenForWriting(file, RequestPath()))
            return LINK_REQUEST_UNWRITABLE;
        if (!file.WriteAll(head)) {
            file.Close();
            RemoveFile(RequestPath());
            return LINK_REQUEST_UNWRITABLE;
        }
        // A failed data block leaves the file for the next writer or the connection's close to remove.
        const bool ok = file.WriteAll(block);
        file.Close();
        return ok ? LINK_OK : LINK_REQUEST_UNWRITABLE;
    } catch (const std::bad_alloc &) {
        return LINK_REQUEST_UNWRITABLE;
    }
}

bool CRequestFiles::ReadWhole(CGxFile &file, Bytes &out)
{
    uint32_t length = 0;
    if (file.GetFileLength(length) != 1)
        return false;
    try {
        out.assign(length, 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    // An empty file counts as read, while a short read fails and leaves out at full length with
    // incomplete contents; both callers clear it then.
    return length == 0 || file.ReadBytes(out.data(), length) == length;
}

LinkCode CRequestFiles::ReadAnswerFile(Bytes &answer) const
{
    // Cleared first so that a failure never hands back the bytes of an earlier exchange.
    answer.clear();
    if (m_strWorkDir.empty())
        return LINK_FAILED;
    CGxFile file;
    if (!file.OpenFile(AnswerPath(), kReadFlags))
        return LINK_FAILED;
    const bool ok = ReadWhole(file, answer);
    // The file is closed and removed before the result is looked at, so an answer that could not
    // be read in full is not kept for the next exchange.
    file.Close();
    DeleteAnswerFile();
    if (!ok) {
        answer.clear();
        return LINK_FAILED;
    }
    return LINK_OK;
}

Bytes CRequestFiles::ReadRequestFile() const
{
    Bytes request;
    if (m_strWorkDir.empty())
        return request;
    CGxFile file;
    if (!file.OpenFile(RequestPath(), kReadFlags))
        return request;
    if (!ReadWhole(file, request))
        request.clear();
    file.Close();
    return request;
}

bool CRequestFiles::CreateAnswerFile(CGxFile &file) const
{
    return OpenForWriting(file, AnswerPath());
}

void CRequestFiles::DeleteRequestFile() const
{
    if (!m_strWorkDir.empty())
        RemoveFile(RequestPath());
}

void CRequestFiles::DeleteAnswerFile() const
{
    if (!m_strWorkDir.empty())
        RemoveFile(AnswerPath());
}

} // namespace nubo
