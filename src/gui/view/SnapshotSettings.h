#pragma once

// The bounds of the printer snapshots as settings of the user's profile, under "Snapshots":
//   KeepNewest   the newest snapshots always kept (50)
//   KeepDays     how many days older ones are kept (30)
//   MaxFiles     the most snapshot files per printer (1000)
//   MaxMegabytes the most MiB of snapshot files per printer (256)
// A missing value, or one that is no positive whole number, gives the default.

#include "safety/SnapshotLimits.h"

class QSettings;

namespace nubo {

SnapshotLimits ReadSnapshotLimits(const QSettings &profile);
// From the user's profile (OpenProfile).
SnapshotLimits ReadSnapshotLimits();

} // namespace nubo
