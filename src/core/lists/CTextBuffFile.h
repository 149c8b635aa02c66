#pragma once

// A text file read through a window of lines. Import keeps up to 1000 lines at hand and walks the
// file forward; random access to an earlier line rewinds and reads on from there. Lines are
// returned without their line end: a file may end its lines with CR LF or LF; written lines end
// with CR LF.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace nubo {

class CTextBuffFile {
public:
    enum OpenMode {
        modeRead,  // an existing regular file, read only (a pipe or a device is refused)
        modeWrite, // created or emptied, write only
    };

    explicit CTextBuffFile(size_t windowSize);
    ~CTextBuffFile();
    CTextBuffFile(const CTextBuffFile &) = delete;
    CTextBuffFile &operator=(const CTextBuffFile &) = delete;

    // Empties the window and opens the file. False when it cannot be opened, or when a file to read is
    // no regular file or is larger than maxReadBytes.
    bool Open(const std::string &path, OpenMode mode, uint64_t maxReadBytes = UINT64_MAX);
    // Closes the file; false when data written could not be stored (disk full, I/O error).
    bool Close();
    bool IsOpen() const { return m_pFile != nullptr; }

    // A line longer than this many bytes keeps only its first bytes; the rest of it is skipped.
    // 0 (the default) keeps lines of any length.
    void SetMaxLineLength(size_t bytes) { m_nMaxLine = bytes; }

    // Reads the next line of any length, without its line end; false at the end of the file or
    // after a read error (see Failed).
    bool ReadLine(std::string &line);
    // Counts the lines from here to the end of the file without keeping them (a last line without its
    // line end counts too), reading in large blocks. False after a read error.
    bool CountRemainingLines(size_t &count);
    // Appends up to n lines to the window; returns how many were read.
    size_t ReadLines(size_t n);
    // Reads the window size's worth of lines until the file ends: all lines end up in the window.
    size_t ReadAll();
    // Line `index` of the file (0-based), moving the window as needed; false beyond the end.
    bool GetLine(size_t index, std::string &line);
    // Back to the start of the file with an empty window.
    bool Rewind();

    // Writes each text followed by CR LF. False when writing failed.
    bool WriteLines(const std::vector<std::string> &lines);

    // True when a read or write failed (as opposed to reaching the end of the file).
    bool Failed() const { return m_bFailed; }

    size_t WindowSize() const { return m_nWindow; }
    size_t FirstLine() const { return m_nFirst; }
    const std::deque<std::string> &Lines() const { return m_lines; }

private:
    void ClearWindow();
    bool SkipLines(size_t count);

    std::FILE *m_pFile = nullptr;
    size_t m_nWindow;
    size_t m_nFirst = 0;
    size_t m_nMaxLine = 0;
    bool m_bFailed = false;
    std::deque<std::string> m_lines;
};

} // namespace nubo
