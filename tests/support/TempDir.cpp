/*
 * Creates a uniquely named folder per object, deletes its whole tree on destruction, and moves
 * file contents to and from strings byte for byte.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace nubo::test {

TempDir::TempDir()
{
    const char *base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR gives "/tmp/nubo-test-XXXXXX".
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/nubo-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable buffer with its own terminator.
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = buf.data();
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Folders made read-only by a test must become writable again before they can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Runs before the increment that descends into this entry, so a locked subfolder can be
        // listed.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(m_path, ec);
}

std::string ReadWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A file that can't be opened yields an empty string, just like an empty one.
    out << in.rdbuf();
    return out.str();
}

void WriteWholeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The explicit length keeps embedded null bytes.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace nubo::test
