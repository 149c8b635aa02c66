// Qt's own texts in the program's windows are Japanese whatever the locale: the file dialogs of every
// kind, the edit fields' context menus, standard buttons and the help window's search. A translator
// installed before the Japanese ones is asked only when none of them has a text; every text with
// letters it is asked for is one the program would show in English.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>

#include "app/CQtJapanese.h"
#include "view/FileDialogRequest.h"

using namespace nubo;

namespace {

// Records what no other translator could answer.
class MissingTexts : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Key names are looked up while shortcuts are parsed; they stay as the keyboard labels them.
        if (qstrcmp(context, "QShortcut") == 0)
            return {};
        const QString source = QString::fromUtf8(sourceText);
        if (source.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))))
            m_missing.insert(QString::fromUtf8(context) + QStringLiteral(" / ") + source);
        return {};
    }
    QStringList Take()
    {
        QStringList list(m_missing.begin(), m_missing.end());
        list.sort();
        m_missing.clear();
        return list;
    }

private:
    mutable QSet<QString> m_missing;
};

// Every text a dialog shows: labels, buttons, the type list and its tool tips.
QStringList ShownTexts(QWidget *dialog)
{
    QStringList texts{dialog->windowTitle()};
    for (auto *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    for (auto *button : dialog->findChildren<QAbstractButton *>())
        texts << button->text() << button->toolTip() << button->accessibleName();
    return texts;
}

} // namespace

class TestQtJapanese : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileDialogs_data();
    void fileDialogs();
    void contextMenusAndButtons();
    void helpSearch();

private:
    MissingTexts m_spy;
};

void TestQtJapanese::initTestCase()
{
    qputenv("LANG", "C");
    QLocale::setDefault(QLocale::c());
    // Asked last: installed before the Japanese ones.
    QCoreApplication::installTranslator(&m_spy);
    CQtJapanese::Install(qApp);
}

void TestQtJapanese::fileDialogs_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("accept");
    QTest::newRow("open document") << int(FileDialogRequest::OpenDocument) << QStringLiteral("開く(&O)");
    QTest::newRow("save document") << int(FileDialogRequest::SaveDocument) << QStringLiteral("保存(&S)");
    QTest::newRow("open list") << int(FileDialogRequest::OpenList) << QStringLiteral("開く(&O)");
    QTest::newRow("save list") << int(FileDialogRequest::SaveList) << QStringLiteral("保存(&S)");
}

void TestQtJapanese::fileDialogs()
{
    QFETCH(int, mode);
    QFETCH(QString, accept);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    QFile text(folder.filePath(QStringLiteral("a.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("text\n");
    text.close();
    m_spy.Take();
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode(mode);
    request.title = QStringLiteral("題");
    request.filter = QStringLiteral("ﾃｷｽﾄ|*.txt|ｴｸｾﾙ|*.xls||");
    request.folder = folder.path();
    QStringList shown, types;
    QTimer::singleShot(0, this, [&]() {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        shown = ShownTexts(dialog);
        // The detail view's type column, once the folder has been read.
        if (auto *model = dialog->findChild<QFileSystemModel *>()) {
            const QModelIndex root = model->index(folder.path());
            QTRY_COMPARE(model->rowCount(root), 2);
            for (int row = 0; row < 2; ++row)
                types << model->index(row, 2, root).data().toString();
        }
        // The list view's context menu and the name field's are made when asked for.
        if (auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            delete field->createStandardContextMenu();
        static_cast<QDialog *>(dialog)->reject();
    });
    QVERIFY(!RunFileDialog(request, nullptr));
    QVERIFY2(!shown.isEmpty(), "the dialog did not open");
    QCOMPARE(types.size(), 2);
    for (const QString &type : types)
        QVERIFY2(!type.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qPrintable(type));
    for (const QString &expected : {QStringLiteral("ファイル名(&N):"), QStringLiteral("ファイルの種類:"),
                                    QStringLiteral("キャンセル"), accept})
        QVERIFY2(shown.contains(expected),
                 qPrintable(expected + QStringLiteral(" is missing from: ") + shown.join(u'|')));
    const QStringList missing = m_spy.Take();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
}

void TestQtJapanese::contextMenusAndButtons()
{
    m_spy.Take();
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            items << action->text().section(u'\t', 0, 0);
    QCOMPARE(items, (QStringList{QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直す(&R)"),
                                 QStringLiteral("切り取り(&T)"), QStringLiteral("コピー(&C)"),
                                 QStringLiteral("貼り付け(&P)"), QStringLiteral("削除"),
                                 QStringLiteral("すべてを選択")}));
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No | QDialogButtonBox::Close | QDialogButtonBox::Help);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QCOMPARE(box.button(QDialogButtonBox::Close)->text(), QStringLiteral("閉じる"));
    const QStringList missing = m_spy.Take();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
}

void TestQtJapanese::helpSearch()
{
    QTemporaryDir folder;
    m_spy.Take();
    QHelpEngine engine(folder.filePath(QStringLiteral("c.qhc")));
    QVERIFY(engine.setupData());
    QWidget window;
    engine.searchEngine()->queryWidget()->setParent(&window);
    engine.searchEngine()->resultWidget()->setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList shown = ShownTexts(&window);
    QVERIFY2(shown.contains(QStringLiteral("検索")), qPrintable(shown.join(u'|')));
    // A search that finds nothing says so in Japanese too.
    QSignalSpy finished(engine.searchEngine(), &QHelpSearchEngine::searchingFinished);
    engine.searchEngine()->search(QStringLiteral("ぬぬぬ"));
    QVERIFY(finished.wait(10000));
    QTRY_VERIFY(!engine.searchEngine()->resultWidget()->findChildren<QTextBrowser *>().isEmpty());
    const QString page =
        engine.searchEngine()->resultWidget()->findChildren<QTextBrowser *>().constFirst()->toPlainText();
    QVERIFY2(page.contains(QStringLiteral("見つかりません")), qPrintable(page));
    const QStringList missing = m_spy.Take();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
}

QTEST_MAIN(TestQtJapanese)
#include "TestQtJapanese.moc"
