/*
 * Reads the snapshot limits from the profile, replacing each unusable setting by its own default;
 * without a configuration folder or a readable profile the defaults stand for all four.
 */
#include "safety/SnapshotLimits.h"

#include "app/IniFile.h"
#include "app/UserFolders.h"

#include <charconv>
#include <string>

namespace nubo {

namespace {

constexpr char kSection[] = "Snapshots";

// The setting as a positive whole number no larger than most; fallback otherwise.
uint64_t PositiveSetting(const IniFile &profile, const char *key, uint64_t fallback, uint64_t most)
{
    const std::string text = profile.GetString(kSection, key);
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return fallback;
    // A value above the bound is not cut down to it: 2000000 for KeepNewest gives 50, not 1000000.
    return value > 0 && value <= most ? value : fallback;
}

} // namespace

SnapshotLimits SnapshotLimitsFrom(const IniFile &profile)
{
    // The bounds keep the products within 64 bits: 100000 days are 8640000000 seconds. The
    // defaults are first divided by the same unit, 2592000 / 86400 giving 30.
    constexpr uint64_t kDay = 24 * 60 * 60;
    constexpr uint64_t kMiB = 1024 * 1024;
    const SnapshotLimits defaults;
    SnapshotLimits limits;
    limits.keepCount = size_t(PositiveSetting(profile, "KeepNewest", defaults.keepCount, 1'000'000));
    limits.keepAge =
        int64_t(kDay * PositiveSetting(profile, "KeepDays", uint64_t(defaults.keepAge) / kDay, 100'000));
    limits.maxFiles = size_t(PositiveSetting(profile, "MaxFiles", defaults.maxFiles, 10'000'000));
    limits.maxBytes =
        kMiB * PositiveSetting(profile, "MaxMegabytes", defaults.maxBytes / kMiB, 1'000'000'000);
    return limits;
}

SnapshotLimits ReadSnapshotLimits()
{
    const std::string config = ConfigHomeFolder();
    IniFile profile;
    if (config.empty() || !profile.Load(config + "/ZENKOR/NUBO.conf"))
        return {};
    return SnapshotLimitsFrom(profile);
}

} // namespace nubo
