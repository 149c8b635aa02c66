#pragma once

// The desktop's list of recently used files (recently-used.xbel, the XML bookmark file that desktop
// programs share). A document the program opened or saved is added to it, or its bookmark updated:
// the other programs' bookmarks and the other programs' entries of the same bookmark stay exactly as
// they were. A file that does not read as such a list is left alone; the new list is written beside
// it and renamed over it, so a reader never sees half a list.

#include <cstdint>
#include <string>

namespace nubo {

class RecentlyUsedList {
public:
    enum Result { Recorded, Damaged, NotWritten };

    struct Entry {
        std::string path;     // the document, an absolute file name
        std::string mimeType; // its media type
        std::string appName;  // the program's entry in the bookmark
        std::string exec;     // how the desktop starts the program on the document ("%u" the URI)
        int64_t time = 0;     // now, seconds since 1970 (UTC)
    };

    // Adds or updates the bookmark of entry.path in the list at listPath.
    static Result Record(const std::string &listPath, const Entry &entry);

    // file:// URI of an absolute path, bytes outside the unreserved set percent-encoded.
    static std::string FileUri(const std::string &path);
    // The list's time format: "2027-01-03T21:45:00Z".
    static std::string IsoTime(int64_t time);
};

} // namespace nubo
