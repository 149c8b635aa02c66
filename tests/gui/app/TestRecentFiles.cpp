// The profile's list of recent documents: five at most, newest first, each once, stored where the
// profile keeps it; every document added also reaches the desktop's list.

#include <QFile>
#include <QSettings>
#include <QTest>

#include "AppTestEnv.h"
#include "app/CRecentFiles.h"

using namespace nubo;
using namespace nubo::test;

// Adds documents through CRecentFiles, then compares its entries with the stored profile keys and
// with the desktop's list file, before and after one removal.
class TestRecentFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsTheFiveNewestOnce()
    {
        AppTestEnv env;
        // The sixth name pushes out the oldest, leaving f e d c b. Adding c again moves it to the
        // front instead of repeating it: c f e d b.
        for (const char *name : {"a", "b", "c", "d", "e", "f", "c"})
            CRecentFiles::Add(QStringLiteral("/d/%1.zvd").arg(QLatin1String(name)));
        const QStringList expected = {QStringLiteral("/d/c.zvd"), QStringLiteral("/d/f.zvd"),
                                      QStringLiteral("/d/e.zvd"), QStringLiteral("/d/d.zvd"),
                                      QStringLiteral("/d/b.zvd")};
        QCOMPARE(CRecentFiles::Entries(), expected);
        QSettings profile(QStringLiteral("ZENKOR"), QStringLiteral("NUBO"));
        QCOMPARE(profile.value(QStringLiteral("Recent File List/File1")).toString(), expected[0]);
        QCOMPARE(profile.value(QStringLiteral("Recent File List/File5")).toString(), expected[4]);

        CRecentFiles::Remove(QStringLiteral("/d/f.zvd"));
        QCOMPARE(CRecentFiles::Entries().size(), 4);
        // The entries behind the removed one move up, so four remain and the fifth key must be
        // gone, not left with its old value.
        QVERIFY(!profile.contains(QStringLiteral("Recent File List/File5")));

        QFile desktop(env.Path(QStringLiteral("share/recently-used.xbel")));
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QByteArray list = desktop.readAll();
        // The desktop's list still has a, which the limit of five dropped, and f, which was
        // removed above.
        for (const char *name : {"a", "b", "c", "d", "e", "f"})
            QVERIFY(list.contains(QByteArray("href=\"file:///d/") + name + ".zvd\""));
    }
};

QTEST_MAIN(TestRecentFiles)
#include "TestRecentFiles.moc"
