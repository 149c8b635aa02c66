// The yardstick of the start-up timing: a Qt program that shows a plain main window with a menu and a
// status line, as the least a desktop program shows.

#include "FirstPaintProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nubo::bench::FirstPaintProbe probe;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("NUBO"));
    window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    window.statusBar()->showMessage(QStringLiteral("レディ"));
    window.setCentralWidget(new QWidget);
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
