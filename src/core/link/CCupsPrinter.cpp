/*
 * Answers questions about one queue by opening a new connection for each request, so no server
 * state is kept between calls. Device settings come from the queue's PPD, which is fetched into a
 * temporary file, read back as text and searched for the driver signature.
 */
#include "CCupsPrinter.h"

#include "CCupsConnection.h"
#include "CCupsSpooler.h"

#include "CCupsLibrary.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace nubo {

namespace {

// Largest PPD taken from the server.
constexpr off_t kMaxPpdSize = 4 * 1024 * 1024;

http_t *Http(const CCupsConnection &connection)
{
    return static_cast<http_t *>(connection.Handle());
}

// The queue name as a URL path segment.
std::string EncodeSegment(const std::string &name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep the shift and mask within the 16 hex digits, also for UTF-8 names.
    for (unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            // A space is 0x20, so "Label 1" becomes "Label%201".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// An unnamed temporary file, or -1.
int AnonymousTempFile()
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/nubo-ppd-XXXXXX";
    // mkostemp writes the chosen name into pattern, which the unlink below needs.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    // The unlinked file lives on until its descriptor is closed, so no exit path leaves it behind.
    if (fd >= 0)
        ::unlink(pattern.c_str());
    return fd;
}

bool ReadBack(int fd, std::string &text)
{
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // The size is checked before memory is taken, and the rewind is needed because the size query
    // left the position at the end.
    if (size < 0 || size > kMaxPpdSize || ::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    text.assign(size_t(size), '\0');
    size_t done = 0;
    while (done < text.size()) {
        // A read may return fewer bytes than asked, so the loop continues from done; an early end
        // or an error fails the whole read.
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

CCupsPrinter::CCupsPrinter(std::string name) : m_strName(std::move(name)) {}

int CCupsPrinter::GetQueuedJobCount()
{
    CCupsConnection connection;
    if (!connection.Handle())
        return -1;
    const CCupsLibrary *cups = CCupsLibrary::Get();
    cups_job_t *jobs = nullptr;
    // The 0 asks for the jobs of all users, not just the caller's own.
    const int count = cups->getJobs(Http(connection), &jobs, m_strName.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    if (jobs)
        cups->freeJobs(count, jobs);
    return count < 0 ? -1 : count;
}

bool CCupsPrinter::FetchPpd(std::string &ppd) const
{
    CCupsConnection connection;
    if (!connection.Handle())
        return false;
    const int fd = AnonymousTempFile();
    if (fd < 0)
        return false;
    const std::string resource = "/printers/" + EncodeSegment(m_strName) + ".ppd";
    // The file is read back only after an OK status, so an error reply never becomes PPD text.
    const bool ok = CCupsLibrary::Get()->getFd(Http(connection), resource.c_str(), fd) == HTTP_STATUS_OK &&
                    ReadBack(fd, ppd);
    ::close(fd);
    return ok;
}

bool CCupsPrinter::GetDevMode(PrinterDevMode &devMode)
{
    std::string ppd;
    if (!FetchPpd(ppd))
        return false;
    std::string signature;
    // Set beforehand, because the parser changes it only when the PPD gives a valid size.
    int64_t driverExtra = CCupsSpooler::kDefaultDriverExtra;
    if (!CCupsSpooler::ParsePpdSignature(ppd, signature, driverExtra))
        return false;
    devMode = MakeDevMode(signature, driverExtra);
    return true;
}

} // namespace nubo
