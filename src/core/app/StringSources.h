#pragma once

// The tsv files of resources/strings, built into the program as they are. The list is generated at
// configure time and ends with an entry whose name is null.

namespace nubo {

struct StringSource {
    const char *name; // file name, for messages about its lines
    const char *text; // the whole file
};

extern const StringSource kStringSources[];

} // namespace nubo
