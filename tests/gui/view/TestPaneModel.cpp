// The pane model: the modified mark follows the history (a step marks the pane, undo back to the saved
// state clears it, a change that altered nothing leaves it), and every change is announced with what it
// touched; the printer pane records nothing and is never marked.

#include <QSignalSpy>
#include <QTest>

#include "model/MemoryImage.h"
#include "view/CPaneModel.h"

using namespace nubo;

namespace {

void PutAddress(MEMORYIMAGE &image, int slot, const char *name)
{
    QVERIFY(BuildAddressEntry(*GetEntry(image, DATAKIND_ADDRESS, slot), {"", "", "", "", "", name, ""}));
}

struct Announced {
    CPaneModel::What what;
    int kind;
    QList<int> indexes;
};

Announced Last(const QSignalSpy &spy)
{
    const QList<QVariant> args = spy.last();
    return {args[0].value<CPaneModel::What>(), args[1].toInt(), args[2].value<QList<int>>()};
}

} // namespace

class TestPaneModel : public QObject {
    Q_OBJECT
private slots:
    void markFollowsTheHistory()
    {
        MEMORYIMAGE image;
        CPaneModel model;
        model.SetImage(&image);
        QSignalSpy spy(&model, &CPaneModel::changed);

        model.BeginChange();
        PutAddress(image, 3, "a");
        model.EndChange();
        QCOMPARE(image.bModified, 1);
        QCOMPARE(spy.count(), 1);
        const Announced edit = Last(spy);
        QCOMPARE(edit.what, CPaneModel::What::Entries);
        QCOMPARE(edit.kind, int(DATAKIND_ADDRESS));
        QCOMPARE(edit.indexes, QList<int>{3});

        // Back to the state as loaded: not modified; forward again: modified.
        QVERIFY(model.Undo());
        QCOMPARE(image.bModified, 0);
        QCOMPARE(Last(spy).indexes, QList<int>{3});
        QVERIFY(model.Redo());
        QCOMPARE(image.bModified, 1);

        // Saved, then undone: the saved state is the one after the step.
        model.MarkSaved();
        QCOMPARE(image.bModified, 0);
        QCOMPARE(Last(spy).what, CPaneModel::What::Caption);
        QVERIFY(model.Undo());
        QCOMPARE(image.bModified, 1);
        QVERIFY(model.Redo());
        QCOMPARE(image.bModified, 0);
        QCOMPARE(model.Revision(), uint64_t(6));
    }

    void changeThatAltersNothingKeepsTheMark_data()
    {
        QTest::addColumn<int>("before");
        QTest::addRow("not modified") << 0;
        QTest::addRow("modified") << 1;
    }
    void changeThatAltersNothingKeepsTheMark()
    {
        QFETCH(int, before);
        MEMORYIMAGE image;
        PutAddress(image, 0, "a");
        image.bModified = before;
        CPaneModel model;
        model.SetImage(&image);
        QSignalSpy spy(&model, &CPaneModel::changed);
        model.BeginChange();
        PutAddress(image, 0, "a"); // the same entry again
        model.EndChange();
        QCOMPARE(image.bModified, before);
        QCOMPARE(spy.count(), 1); // announced all the same, with no slot
        QVERIFY(Last(spy).indexes.isEmpty());
        QVERIFY(!model.History().CanUndo(image));
    }

    void saveInsideTheChangeLeavesItSaved()
    {
        // A glyph stored and saved in one go: one step, and the pane as saved.
        MEMORYIMAGE image;
        CPaneModel model;
        model.SetImage(&image);
        model.BeginChange();
        PutAddress(image, 1, "b");
        model.MarkSaved();
        model.EndChange();
        QCOMPARE(image.bModified, 0);
        QVERIFY(model.History().CanUndo(image));
        // Nested brackets make one step, announced once at the outermost end.
        QSignalSpy spy(&model, &CPaneModel::changed);
        model.BeginChange();
        model.BeginChange();
        PutAddress(image, 2, "c");
        model.EndChange();
        QCOMPARE(spy.count(), 0);
        model.EndChange();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(image.bModified, 1);
        QCOMPARE(model.History().UndoCount(), size_t(2));
    }

    void newContentsEndTheHistory()
    {
        MEMORYIMAGE image;
        CPaneModel model;
        model.SetImage(&image);
        model.BeginChange();
        PutAddress(image, 0, "a");
        model.EndChange();
        QSignalSpy spy(&model, &CPaneModel::changed);
        ClearImage(image);
        model.ContentsReplaced();
        QCOMPARE(image.bModified, 0);
        QCOMPARE(Last(spy).what, CPaneModel::What::Contents);
        QVERIFY(!model.History().CanUndo(image));
    }

    void printerPaneRecordsNothing()
    {
        MEMORYIMAGE image;
        CPaneModel model;
        model.SetImage(&image);
        model.SetPrinter(true);
        QSignalSpy spy(&model, &CPaneModel::changed);
        model.BeginChange();
        model.BeginChange();
        PutAddress(image, 0, "a");
        model.EndChange(); // shown at once: no step waits for the outer bracket
        QCOMPARE(spy.count(), 1);
        model.EndChange();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(image.bModified, 0);
        QVERIFY(!model.Undo());
        // A pane that became the printer pane inside a bracket still closes the history's bracket.
        CPaneModel file;
        MEMORYIMAGE other;
        file.SetImage(&other);
        file.BeginChange();
        file.SetPrinter(true);
        PutAddress(other, 0, "a");
        file.EndChange();
        file.SetPrinter(false);
        QVERIFY(file.History().CanUndo(other));
    }
};

QTEST_GUILESS_MAIN(TestPaneModel)
#include "TestPaneModel.moc"
