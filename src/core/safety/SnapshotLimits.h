#pragma once

// How many snapshots of one printer are kept, and how much of the disk they may take: the newest
// keepCount always, and older ones while they are younger than keepAge seconds, the printer's snapshot
// files number at most maxFiles and their bytes at most maxBytes; beyond that the oldest go first. The
// values are settings of the user's profile; these are their defaults.

#include <cstddef>
#include <cstdint>

namespace nubo {

struct SnapshotLimits {
    size_t keepCount = 50;
    int64_t keepAge = int64_t{30} * 24 * 60 * 60;
    size_t maxFiles = 1000;
    uint64_t maxBytes = uint64_t{256} * 1024 * 1024;
};

} // namespace nubo
