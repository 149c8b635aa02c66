#include "XlsSheetReader.h"

#include "CellNumberFormat.h"
#include "app/CByteReader.h"
#include "app/WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nubo {

namespace {

// The reading process gets this long and may send this much; a workbook that needs more is refused.
constexpr std::chrono::seconds kReadTimeLimit{30};
constexpr size_t kTransferLimit = 256u * 1024 * 1024;

// Closes a libfreexl handle at the end of a scope (also after a failed open, as the library asks).
class FreexlHandle {
public:
    FreexlHandle() = default;
    ~FreexlHandle()
    {
        if (m_pHandle)
            freexl_close(m_pHandle);
    }
    FreexlHandle(const FreexlHandle &) = delete;
    FreexlHandle &operator=(const FreexlHandle &) = delete;
    const void **Out() { return &m_pHandle; }
    const void *Get() const { return m_pHandle; }

private:
    const void *m_pHandle = nullptr;
};

std::string CellText(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return FormatGeneralNumber(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? cell.value.text_value : "";
    default:
        return {};
    }
}

bool ReadWithFreexl(const std::string &path, const SheetReadLimits &limits, std::vector<SheetRow> &rows)
{
    rows.clear();
    FreexlHandle handle;
    if (freexl_open(path.c_str(), handle.Out()) != FREEXL_OK)
        return false;
    unsigned int info = 0;
    if (freexl_get_info(handle.Get(), FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK ||
        info == FREEXL_BIFF_OBFUSCATED)
        return false;
    unsigned int sheets = 0;
    if (freexl_get_info(handle.Get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return false;
    if (sheets == 0)
        return true;
    unsigned int rowCount = 0;
    unsigned short colCount = 0;
    if (freexl_select_active_worksheet(handle.Get(), 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle.Get(), &rowCount, &colCount) != FREEXL_OK)
        return false;
    const size_t lastRow = limits.maxRows ? std::min<size_t>(rowCount, limits.maxRows) : rowCount;
    const size_t lastCol = limits.maxColumns ? std::min<size_t>(colCount, limits.maxColumns) : colCount;
    rows.resize(lastRow);
    for (size_t r = 0; r < lastRow; ++r) {
        rows[r].resize(lastCol);
        for (size_t c = 0; c < lastCol; ++c) {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(handle.Get(), unsigned(r), static_cast<unsigned short>(c), &cell) !=
                FREEXL_OK)
                return false;
            rows[r][c] = CellText(cell);
        }
    }
    TrimSheetRows(rows);
    return true;
}

// The rows travel from the reading process as counts and lengths (32 bits each) and bytes.
std::vector<uint8_t> EncodeRows(const std::vector<SheetRow> &rows)
{
    std::vector<uint8_t> out;
    PutU32(out, uint32_t(rows.size()));
    for (const SheetRow &row : rows) {
        PutU32(out, uint32_t(row.size()));
        for (const std::string &cell : row) {
            PutU32(out, uint32_t(cell.size()));
            out.insert(out.end(), cell.begin(), cell.end());
        }
    }
    return out;
}

bool SendRows(int fd, const std::vector<SheetRow> &rows)
{
    const std::vector<uint8_t> bytes = EncodeRows(rows);
    return WriteAll(fd, bytes.data(), bytes.size());
}

class RowDecoder {
public:
    explicit RowDecoder(const std::vector<uint8_t> &bytes) : m_bytes(bytes), m_reader(bytes) {}
    bool Decode(std::vector<SheetRow> &rows)
    {
        size_t rowCount = 0;
        if (!Count(rowCount) || rowCount > kSheetMaxRows)
            return false;
        rows.assign(rowCount, {});
        for (SheetRow &row : rows) {
            size_t cells = 0;
            if (!Count(cells) || cells > kSheetMaxColumns)
                return false;
            row.resize(cells);
            for (std::string &cell : row) {
                size_t length = 0;
                if (!Count(length) || length > m_bytes.size() - m_nPos)
                    return false;
                cell.assign(m_bytes.begin() + std::ptrdiff_t(m_nPos),
                            m_bytes.begin() + std::ptrdiff_t(m_nPos + length));
                m_nPos += length;
            }
        }
        return m_nPos == m_bytes.size();
    }

private:
    bool Count(size_t &n)
    {
        if (!m_reader.Has(m_nPos, 4))
            return false;
        n = m_reader.U32(m_nPos);
        m_nPos += 4;
        return true;
    }

    const std::vector<uint8_t> &m_bytes;
    CByteReader m_reader;
    size_t m_nPos = 0;
};

// Reads what the child sends until it closes the pipe, the deadline passes or the size limit is
// exceeded; false in the last two cases.
bool ReadFromChild(int fd, std::vector<uint8_t> &bytes)
{
    const auto deadline = std::chrono::steady_clock::now() + kReadTimeLimit;
    uint8_t buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (bytes.size() + size_t(n) > kTransferLimit)
            return false;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

} // namespace

bool ReadXlsFirstSheet(const std::string &path, const SheetReadLimits &limits, std::vector<SheetRow> &rows)
{
    // libfreexl reads outside its buffers on some damaged files. It runs in a child process, so that
    // a crash or a hang there costs the import and never the program with the user's documents.
    rows.clear();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        std::vector<SheetRow> read;
        const bool ok = ReadWithFreexl(path, limits, read) && SendRows(fds[1], read);
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    std::vector<uint8_t> bytes;
    const bool received = ReadFromChild(fds[0], bytes);
    close(fds[0]);
    if (!received)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!received || !exitedCleanly || !RowDecoder(bytes).Decode(rows)) {
        rows.clear();
        return false;
    }
    return true;
}

} // namespace nubo
