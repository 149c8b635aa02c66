/*
 * Reads the snapshot bounds from the profile one by one, each with its own upper limit, and falls
 * back to the default of that bound alone when its value is unusable.
 */
#include "view/SnapshotSettings.h"

#include "app/Profile.h"

#include <QSettings>

namespace nubo {

namespace {

// The setting as a positive whole number no larger than most; fallback otherwise.
uint64_t PositiveSetting(const QSettings &profile, const char *key, uint64_t fallback, uint64_t most)
{
    bool ok = false;
    const qulonglong value = profile.value(QLatin1String(key)).toString().trimmed().toULongLong(&ok);
    // A value above most gives the fallback, not most; so do text, 0, a negative number and one
    // too large for 64 bits.
    return ok && value > 0 && value <= most ? value : fallback;
}

} // namespace

SnapshotLimits ReadSnapshotLimits(const QSettings &profile)
{
    constexpr uint64_t kDay = 24 * 60 * 60;
    constexpr uint64_t kMiB = 1024 * 1024;
    const SnapshotLimits defaults;
    SnapshotLimits limits;
    limits.keepCount =
        size_t(PositiveSetting(profile, "Snapshots/KeepNewest", defaults.keepCount, 1'000'000));
    // The default goes to days and back again: 30 days are 2592000 seconds.
    limits.keepAge = int64_t(
        kDay * PositiveSetting(profile, "Snapshots/KeepDays", uint64_t(defaults.keepAge) / kDay, 100'000));
    limits.maxFiles = size_t(PositiveSetting(profile, "Snapshots/MaxFiles", defaults.maxFiles, 10'000'000));
    limits.maxBytes =
        kMiB * PositiveSetting(profile, "Snapshots/MaxMegabytes", defaults.maxBytes / kMiB, 1'000'000'000);
    return limits;
}

SnapshotLimits ReadSnapshotLimits()
{
    return ReadSnapshotLimits(*OpenProfile());
}

} // namespace nubo
