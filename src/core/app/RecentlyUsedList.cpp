#include "RecentlyUsedList.h"

#include "app/XmlText.h"

#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "WriteAll.h"

namespace nubo {

namespace {

constexpr char kBookmarkNs[] = "http://www.freedesktop.org/standards/desktop-bookmarks";
constexpr char kMimeNs[] = "http://www.freedesktop.org/standards/shared-mime-info";

std::string ApplicationElement(const RecentlyUsedList::Entry &entry, long count)
{
    return "<bookmark:application name=\"" + XmlEscaped(entry.appName) + "\" exec=\"" +
           XmlEscaped(entry.exec) + "\" modified=\"" + RecentlyUsedList::IsoTime(entry.time) + "\" count=\"" +
           std::to_string(count) + "\"/>";
}

// A whole bookmark; its namespaces are declared on its own metadata, whatever the file declares.
std::string BookmarkElement(const RecentlyUsedList::Entry &entry, const std::string &added, long count)
{
    const std::string now = RecentlyUsedList::IsoTime(entry.time);
    return "<bookmark href=\"" + XmlEscaped(RecentlyUsedList::FileUri(entry.path)) + "\" added=\"" + added +
           "\" modified=\"" + now + "\" visited=\"" + now +
           "\">\n    <info>\n      <metadata owner=\"http://freedesktop.org\" xmlns:bookmark=\"" +
           kBookmarkNs + "\" xmlns:mime=\"" + kMimeNs + "\">\n        <mime:mime-type type=\"" +
           XmlEscaped(entry.mimeType) + "\"/>\n        <bookmark:applications>\n          " +
           ApplicationElement(entry, count) +
           "\n        </bookmark:applications>\n      </metadata>\n    </info>\n  </bookmark>";
}

// What the reading found: byte ranges of the parts of the file the update touches.
struct Scan {
    bool rootIsXbel = false;
    size_t rootEnd = std::string::npos; // where "</xbel>" starts
    // The first bookmark of the document's URI.
    bool found = false;
    size_t bookmarkStart = 0, bookmarkTagEnd = 0, bookmarkEnd = 0;
    std::vector<std::pair<std::string, std::string>> bookmarkAttributes;
    size_t appsEnd = std::string::npos; // where the applications' end tag starts
    size_t ownStart = 0, ownEnd = 0;    // our application element
    bool ownFound = false;
    long ownCount = 0;
    // While reading.
    std::string uri, appName;
    int depth = 0, bookmarkDepth = -1;
    bool done = false;
    XML_Parser parser = nullptr;
    const std::string *bytes = nullptr;
};

bool IsName(const char *name, const char *ns, const char *local)
{
    return std::string(name) == std::string(ns) + ' ' + local;
}

size_t Here(const Scan &s)
{
    return size_t(XML_GetCurrentByteIndex(s.parser));
}
size_t PastHere(const Scan &s)
{
    return Here(s) + size_t(XML_GetCurrentByteCount(s.parser));
}

void XMLCALL OnStart(void *data, const char *name, const char **attributes)
{
    auto &s = *static_cast<Scan *>(data);
    ++s.depth;
    if (s.depth == 1) {
        s.rootIsXbel = std::string(name) == "xbel";
        return;
    }
    if (s.depth == 2 && !s.found && std::string(name) == "bookmark") {
        std::vector<std::pair<std::string, std::string>> kept;
        bool ours = false;
        for (const char **a = attributes; *a; a += 2) {
            kept.emplace_back(a[0], a[1]);
            ours = ours || (std::string(a[0]) == "href" && s.uri == a[1]);
        }
        if (ours) {
            s.found = true;
            s.bookmarkDepth = s.depth;
            s.bookmarkStart = Here(s);
            s.bookmarkTagEnd = PastHere(s);
            s.bookmarkAttributes = std::move(kept);
        }
        return;
    }
    if (s.bookmarkDepth < 0 || s.done)
        return;
    if (IsName(name, kBookmarkNs, "application")) {
        std::string appName;
        long count = 0;
        for (const char **a = attributes; *a; a += 2) {
            if (std::string(a[0]) == "name")
                appName = a[1];
            else if (std::string(a[0]) == "count")
                count = std::strtol(a[1], nullptr, 10);
        }
        if (appName == s.appName && !s.ownFound) {
            s.ownFound = true;
            s.ownStart = Here(s);
            s.ownCount = std::max(0L, count);
        }
    }
}

void XMLCALL OnEnd(void *data, const char *name)
{
    auto &s = *static_cast<Scan *>(data);
    if (s.depth == 1)
        s.rootEnd = Here(s);
    if (s.bookmarkDepth >= 0 && !s.done) {
        if (IsName(name, kBookmarkNs, "application") && s.ownFound && s.ownEnd == 0)
            s.ownEnd = PastHere(s);
        else if (IsName(name, kBookmarkNs, "applications") && s.appsEnd == std::string::npos &&
                 s.bytes->compare(Here(s), 2, "</") == 0) {
            // An empty-element tag ends where it starts; only a real end tag gives a place to add to.
            s.appsEnd = Here(s);
        }
        if (s.depth == s.bookmarkDepth) {
            s.bookmarkEnd = PastHere(s);
            s.done = true;
        }
    }
    --s.depth;
}

bool ReadFile(const std::string &path, std::string &bytes, bool &exists)
{
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // No list yet is fine; one that is there but cannot be read is not.
        exists = errno != ENOENT;
        return !exists;
    }
    exists = true;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

bool Parse(const std::string &bytes, Scan &s)
{
    s.bytes = &bytes;
    s.parser = XML_ParserCreateNS("UTF-8", ' ');
    if (!s.parser)
        return false;
    XML_SetUserData(s.parser, &s);
    XML_SetElementHandler(s.parser, OnStart, OnEnd);
    const bool ok = XML_Parse(s.parser, bytes.data(), int(bytes.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(s.parser);
    s.parser = nullptr;
    return ok && s.rootIsXbel && s.rootEnd != std::string::npos;
}

// The bookmark's start tag with its times of now; its other attributes as they were.
std::string UpdatedStartTag(const Scan &s, const std::string &now)
{
    std::string tag = "<bookmark";
    for (const auto &[name, value] : s.bookmarkAttributes) {
        if (name.find(' ') != std::string::npos)
            continue; // a namespaced attribute cannot be written back without its prefix
        const bool renewed = name == "modified" || name == "visited";
        tag += ' ' + name + "=\"" + (renewed ? now : XmlEscaped(value)) + '"';
    }
    for (const char *name : {"modified", "visited"})
        if (std::none_of(s.bookmarkAttributes.begin(), s.bookmarkAttributes.end(),
                         [name](const auto &a) { return a.first == name; }))
            tag += std::string(" ") + name + "=\"" + now + '"';
    return tag + '>';
}

std::string Updated(const std::string &bytes, const Scan &s, const RecentlyUsedList::Entry &entry)
{
    const std::string now = RecentlyUsedList::IsoTime(entry.time);
    if (!s.found)
        return bytes.substr(0, s.rootEnd) + "  " + BookmarkElement(entry, now, 1) + "\n" +
               bytes.substr(s.rootEnd);
    const std::string head = bytes.substr(0, s.bookmarkStart) + UpdatedStartTag(s, now);
    if (s.ownFound && s.ownEnd > s.ownStart)
        return head + bytes.substr(s.bookmarkTagEnd, s.ownStart - s.bookmarkTagEnd) +
               ApplicationElement(entry, s.ownCount + 1) + bytes.substr(s.ownEnd);
    if (s.appsEnd != std::string::npos && s.appsEnd < s.bookmarkEnd)
        return head + bytes.substr(s.bookmarkTagEnd, s.appsEnd - s.bookmarkTagEnd) + "  " +
               ApplicationElement(entry, 1) + "\n        " + bytes.substr(s.appsEnd);
    // A bookmark without a list of programs gets a whole new one in its place.
    std::string added = now;
    for (const auto &[name, value] : s.bookmarkAttributes)
        if (name == "added")
            added = XmlEscaped(value);
    return bytes.substr(0, s.bookmarkStart) + BookmarkElement(entry, added, 1) + bytes.substr(s.bookmarkEnd);
}

std::string NewList(const RecentlyUsedList::Entry &entry)
{
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"\n      xmlns:bookmark=\"") +
           kBookmarkNs + "\"\n      xmlns:mime=\"" + kMimeNs + "\"\n>\n  " +
           BookmarkElement(entry, RecentlyUsedList::IsoTime(entry.time), 1) + "\n</xbel>\n";
}

// Writes bytes beside path and renames them over it; the file keeps the old one's permissions.
bool WriteReplacing(const std::string &path, const std::string &bytes)
{
    std::string staging = path + ".XXXXXX";
    const int fd = ::mkstemp(staging.data());
    if (fd < 0)
        return false;
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    const bool written =
        ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(staging.c_str(), path.c_str()) != 0) {
        ::unlink(staging.c_str());
        return false;
    }
    return true;
}

} // namespace

RecentlyUsedList::Result RecentlyUsedList::Record(const std::string &listPath, const Entry &entry)
{
    std::string bytes;
    bool exists = false;
    if (!ReadFile(listPath, bytes, exists))
        return Damaged; // there but not readable: not ours to replace
    std::string updated;
    if (!exists) {
        updated = NewList(entry);
    } else {
        Scan scan;
        scan.uri = FileUri(entry.path);
        scan.appName = entry.appName;
        if (!Parse(bytes, scan))
            return Damaged;
        updated = Updated(bytes, scan, entry);
    }
    return WriteReplacing(listPath, updated) ? Recorded : NotWritten;
}

std::string RecentlyUsedList::FileUri(const std::string &path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

std::string RecentlyUsedList::IsoTime(int64_t time)
{
    const std::time_t t = std::time_t(time);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace nubo
