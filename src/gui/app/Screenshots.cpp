/*
 * Steps the live main window through its four kinds of data, saves a picture of each and then one
 * of the About box. Save does the grabbing and prints the path of each picture written, or an
 * error. The main window and its view must already exist, otherwise nothing is saved and the
 * result is false.
 */
#include "Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>

#include <iostream>

#include "CAboutDlg.h"
#include "CMainFrame.h"
#include "CNUBOApp.h"
#include "controls/CNUBOListBox.h"
#include "view/CNUBOView.h"

namespace nubo {

namespace {

bool Save(QWidget *widget, const QString &path)
{
    // Selecting a kind or showing a window can leave events queued; they are handled first so the
    // picture shows the finished state.
    QApplication::processEvents();
    const QPixmap picture = widget->grab();
    if (picture.isNull() || !picture.save(path, "PNG")) {
        std::cerr << "nubo: cannot save " << path.toStdString() << '\n';
        return false;
    }
    std::cout << path.toStdString() << '\n';
    return true;
}

} // namespace

bool SaveMainWindowScreenshots(CNUBOApp &app, const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::cerr << "nubo: cannot create " << folder.toStdString() << '\n';
        return false;
    }
    CMainFrame *frame = app.MainFrame();
    CNUBOView *view = app.View();
    if (!frame || !view)
        return false;
    static const char *const names[] = {"file", "address", "name", "glyph"};
    bool ok = true;
    for (int kind = 0; kind < 4; ++kind) {
        view->SelectKind(kind);
        // The first line with data gets the caret, so that the preview shows it.
        CNUBOListBox *list = view->List(CNUBOView::Left);
        for (int row = 0; row < list->count(); ++row) {
            if (list->ItemData(row) & 1) {
                list->setCurrentRow(row);
                break;
            }
        }
        view->ShowPreview(CNUBOView::Left);
        // A failed save makes the result false but does not stop the remaining pictures.
        ok &= Save(frame, QDir(folder).filePath(QStringLiteral("main-%1.png").arg(QLatin1String(names[kind]))));
    }
    CAboutDlg about(frame);
    about.show();
    ok &= Save(&about, QDir(folder).filePath(QStringLiteral("about.png")));
    return ok;
}

} // namespace nubo
