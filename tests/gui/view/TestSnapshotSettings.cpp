// The snapshot bounds as profile settings: the defaults, values the user set, and values that are no
// positive whole number (which give the default rather than keeping no snapshot at all).

#include "view/SnapshotSettings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace nubo;

// Pins the default snapshot limits to fixed numbers, then feeds ReadSnapshotLimits one raw value
// per case and expects either that value scaled to its unit or the default. Each round writes the
// same value under the four keys of a new INI file, so a single case checks the four limits
// together.
class TestSnapshotSettings : public QObject {
    Q_OBJECT

private slots:
    void ReadsTheBoundsWithTheirDefaults()
    {
        const SnapshotLimits defaults;
        constexpr int64_t kDay = 24 * 60 * 60;
        QCOMPARE(defaults.keepCount, size_t{50});
        QCOMPARE(defaults.keepAge, 30 * kDay);
        QCOMPARE(defaults.maxFiles, size_t{1000});
        QCOMPARE(defaults.maxBytes, uint64_t{256} * 1024 * 1024);
        const struct {
            const char *value;
            bool valid;
        } cases[] = {{nullptr, false}, {"7", true},    {" 7 ", true},  {"0", false},
                     {"-3", false},    {"abc", false}, {"7.5", false}, {"", false}};
        for (const auto &c : cases) {
            QTemporaryDir dir;
            QSettings profile(dir.filePath(QStringLiteral("profile.ini")), QSettings::IniFormat);
            // The null case writes no key and so tests a missing setting, whereas "" stores a key
            // with an empty value.
            if (c.value) {
                for (const char *key : {"Snapshots/KeepNewest", "Snapshots/KeepDays", "Snapshots/MaxFiles",
                                        "Snapshots/MaxMegabytes"})
                    profile.setValue(QLatin1String(key), QLatin1String(c.value));
            }
            const SnapshotLimits limits = ReadSnapshotLimits(profile);
            // Names the case in the failure message, since the loop sends several through the same
            // checks.
            const QByteArray what = c.value ? c.value : "(missing)";
            QVERIFY2(limits.keepCount == (c.valid ? 7u : defaults.keepCount), what.constData());
            // Days become seconds: "7" gives 7 * 86400 = 604800.
            QVERIFY2(limits.keepAge == (c.valid ? 7 * kDay : defaults.keepAge), what.constData());
            QVERIFY2(limits.maxFiles == (c.valid ? 7u : defaults.maxFiles), what.constData());
            // Megabytes become bytes: "7" gives 7 * 1048576 = 7340032.
            QVERIFY2(limits.maxBytes == (c.valid ? uint64_t{7} * 1024 * 1024 : defaults.maxBytes),
                     what.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestSnapshotSettings)
#include "TestSnapshotSettings.moc"
