/*
 * Reads a file as byte lines, either one after another or by line number through a sliding window
 * of consecutive lines, and writes lines out. The window and the sequential reads share one stream
 * position. GetLine takes the next line read to be the one right after the window, so a line
 * consumed by ReadLine, SkipLines or CountRemainingLines shifts its numbering until Rewind. A read
 * or write error sets a flag that stays set until the next Open.
 */
#include "CTextBuffFile.h"

#include "app/CGxFile.h"

#include <cstring>
#include <unistd.h>

namespace nubo {

// A window of 0 would make ReadAll loop forever, since no batch is shorter than 0, and GetLine
// would drop each line it had just read.
CTextBuffFile::CTextBuffFile(size_t windowSize) : m_nWindow(windowSize == 0 ? 1 : windowSize) {}

CTextBuffFile::~CTextBuffFile()
{
    Close();
}

bool CTextBuffFile::Open(const std::string &path, OpenMode mode, uint64_t maxReadBytes)
{
    Close();
    ClearWindow();
    m_bFailed = false;
    // Lines are read and written as bytes; the line ends are handled here, as text mode would.
    if (mode == modeWrite) {
        m_pFile = std::fopen(path.c_str(), "wbe");
        return m_pFile != nullptr;
    }
    const int fd = OpenInputFile(path, maxReadBytes);
    if (fd < 0)
        return false;
    m_pFile = fdopen(fd, "rb");
    // Only a successful fdopen hands the descriptor over to fclose.
    if (!m_pFile)
        ::close(fd);
    return m_pFile != nullptr;
}

bool CTextBuffFile::Close()
{
    if (!m_pFile)
        return !m_bFailed;
    // The error state must be read before fclose ends the stream; fclose itself can fail while
    // flushing buffered writes.
    if (std::ferror(m_pFile))
        m_bFailed = true;
    if (std::fclose(m_pFile) != 0)
        m_bFailed = true;
    m_pFile = nullptr;
    return !m_bFailed;
}

void CTextBuffFile::ClearWindow()
{
    m_lines.clear();
    m_nFirst = 0;
}

bool CTextBuffFile::ReadLine(std::string &line)
{
    line.clear();
    if (!m_pFile)
        return false;
    bool any = false;
    bool lineEnded = false;
    char piece[256];
    size_t used = 0;
    auto flush = [&] {
        // A limit of 0 means none. With a limit of 300, the first 255 bytes fit, the next piece
        // adds 45, and the rest of the line is consumed but not kept.
        const size_t room =
            m_nMaxLine == 0 ? used : (line.size() < m_nMaxLine ? m_nMaxLine - line.size() : 0);
        line.append(piece, used < room ? used : room);
        used = 0;
    };
    // The line is gathered in pieces of up to 255 bytes.
    for (int c = getc_unlocked(m_pFile); c != EOF; c = getc_unlocked(m_pFile)) {
        // A bare line end counts too, so an empty line returns true and only the end of the file
        // gives false.
        any = true;
        if (c == '\n') {
            lineEnded = true;
            break;
        }
        piece[used++] = char(c);
        if (used == 255)
            flush();
    }
    flush();
    if (std::ferror(m_pFile)) {
        m_bFailed = true;
        line.clear();
        return false;
    }
    if (lineEnded && !line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

bool CTextBuffFile::CountRemainingLines(size_t &count)
{
    count = 0;
    if (!m_pFile)
        return false;
    std::vector<char> block(64 * 1024);
    bool partial = false; // bytes after the last line end
    for (;;) {
        const size_t got = std::fread(block.data(), 1, block.size(), m_pFile);
        if (got == 0)
            break;
        const char *pos = block.data();
        const char *const end = block.data() + got;
        while (const void *found = std::memchr(pos, '\n', size_t(end - pos))) {
            ++count;
            pos = static_cast<const char *>(found) + 1;
        }
        // Judged anew for each block: "a\nb" counts as 2 lines and "a\n" as 1, as ReadLine would
        // deliver them.
        partial = pos != end;
    }
    if (std::ferror(m_pFile)) {
        m_bFailed = true;
        return false;
    }
    count += partial ? 1 : 0;
    return true;
}

size_t CTextBuffFile::ReadLines(size_t n)
{
    size_t count = 0;
    std::string line;
    while (count < n && ReadLine(line)) {
        m_lines.push_back(std::move(line));
        ++count;
    }
    return count;
}

size_t CTextBuffFile::ReadAll()
{
    size_t total = 0;
    for (;;) {
        const size_t got = ReadLines(m_nWindow);
        total += got;
        if (got < m_nWindow)
            return total;
    }
}

bool CTextBuffFile::Rewind()
{
    ClearWindow();
    if (!m_pFile)
        return false;
    // A leftover error mark would make every later ReadLine fail.
    std::clearerr(m_pFile);
    return std::fseek(m_pFile, 0, SEEK_SET) == 0;
}

bool CTextBuffFile::SkipLines(size_t count)
{
    std::string line;
    for (size_t i = 0; i < count; ++i) {
        if (!ReadLine(line))
            return false;
    }
    return true;
}

bool CTextBuffFile::GetLine(size_t index, std::string &line)
{
    if (!m_pFile)
        return false;
    if (index < m_nFirst) {
        // Before the window: start again a little before the line wanted and refill.
        const size_t start = index > m_nWindow / 2 ? index - m_nWindow / 2 : 0;
        if (!Rewind() || !SkipLines(start))
            return false;
        // Set only now because Rewind resets it to 0.
        m_nFirst = start;
        ReadLines(m_nWindow);
    }
    // After the window: drop lines from the front while reading on until the line is held.
    while (index >= m_nFirst + m_lines.size()) {
        std::string next;
        if (!ReadLine(next))
            return false;
        m_lines.push_back(std::move(next));
        if (m_lines.size() > m_nWindow) {
            m_lines.pop_front();
            ++m_nFirst;
        }
    }
    line = m_lines[index - m_nFirst];
    return true;
}

bool CTextBuffFile::WriteLines(const std::vector<std::string> &lines)
{
    if (!m_pFile)
        return false;
    for (const auto &text : lines) {
        if (std::fwrite(text.data(), 1, text.size(), m_pFile) != text.size() ||
            std::fwrite("\r\n", 1, 2, m_pFile) != 2) {
            // Earlier lines may already be written.
            m_bFailed = true;
            return false;
        }
    }
    return true;
}

} // namespace nubo
