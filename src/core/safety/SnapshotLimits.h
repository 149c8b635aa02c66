#pragma once

// How many snapshots of one printer are kept, and how much of the disk they may take: the newest
// keepCount always, and older ones while they are younger than keepAge seconds, the printer's snapshot
// files number at most maxFiles and their bytes at most maxBytes; beyond that the oldest go first.
//
// The values are settings of the user's profile (the file the window program's settings live in,
// <config folder>/ZENKOR/NUBO.conf), section [Snapshots]:
//   KeepNewest   the newest snapshots always kept (50)
//   KeepDays     how many days older ones are kept (30)
//   MaxFiles     the most snapshot files per printer (1000)
//   MaxMegabytes the most MiB of snapshot files per printer (256)
// A missing value, or one that is no positive whole number, gives the default.

#include <cstddef>
#include <cstdint>

namespace nubo {

class IniFile;

struct SnapshotLimits {
    size_t keepCount = 50;
    int64_t keepAge = int64_t{30} * 24 * 60 * 60;
    size_t maxFiles = 1000;
    uint64_t maxBytes = uint64_t{256} * 1024 * 1024;
};

// The limits a profile sets.
SnapshotLimits SnapshotLimitsFrom(const IniFile &profile);
// The limits of the user's profile; the defaults when it cannot be read.
SnapshotLimits ReadSnapshotLimits();

} // namespace nubo
