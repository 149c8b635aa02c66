// The documents recorded for a session's restart: read back only under the same id and key, and never
// written outside their folder whatever the session id says.

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "app/CSessionDocuments.h"

using namespace nubo;

class TestSessionDocuments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readBackUnderItsIdAndKeyOnly()
    {
        QTemporaryDir work;
        const CSessionDocuments documents(QFile::encodeName(work.path()).toStdString());
        const QString id = QStringLiteral("10a0b1c2d3_4-5.6");
        QVERIFY(documents.Record(id, QStringLiteral("k1"), {"/d/左.zvd", ""}));
        QVERIFY(documents.Record(id, QStringLiteral("k2"), {"/d/a.zvd", "/d/b.zvd"}));
        using Paths = std::array<std::string, 2>;
        QCOMPARE(documents.Read(id, QStringLiteral("k2")), (Paths{"/d/a.zvd", "/d/b.zvd"}));
        // A later save of the session replaced the earlier one; another session has nothing.
        QCOMPARE(documents.Read(id, QStringLiteral("k1")), Paths{});
        QCOMPARE(documents.Read(QStringLiteral("other"), QStringLiteral("k2")), Paths{});
        // A path that would break the lines is left out, the other pane stays.
        QVERIFY(documents.Record(id, QStringLiteral("k3"), {"/d/a\nb.zvd", "/d/b.zvd"}));
        QCOMPARE(documents.Read(id, QStringLiteral("k3")), (Paths{"", "/d/b.zvd"}));
    }

    void unsafeSessionIdsAreRefused()
    {
        QTemporaryDir work;
        const CSessionDocuments documents(QFile::encodeName(work.path()).toStdString());
        for (const char *id : {"", "../escape", "a/b", ".hidden", "名前"})
            QVERIFY2(!documents.Record(QString::fromUtf8(id), QStringLiteral("k"), {"/d/a.zvd", ""}), id);
        QVERIFY(!QDir(work.path()).exists(QStringLiteral("escape")));
    }
};

QTEST_MAIN(TestSessionDocuments)
#include "TestSessionDocuments.moc"
