#include <QApplication>

#include <cstring>
#include <iostream>

#include "app/CNUBOApp.h"
#include "app/CQtJapanese.h"
#include "app/ProgramIcon.h"
#include "app/QtPrompter.h"
#include "app/Screenshots.h"
#include "controls/FormMetrics.h"

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "NUBO " << NUBO_VERSION << '\n';
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NUBO"));
    QApplication::setOrganizationName(QStringLiteral("ZENKOR"));
    // The interface is Japanese only, so are the dialogs and menus Qt draws for it.
    nubo::CQtJapanese::Install(&app);
    // Menus, status bar and message boxes in the proportional gothic of the design.
    QApplication::setFont(nubo::FormFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    QApplication::setWindowIcon(nubo::ProgramIcon());
    // The desktop entry's name (without ".desktop"): the desktop matches the windows to the entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.nubo_project.nubo"));

    QStringList arguments = QApplication::arguments();
    QString screenshotDir;
    const qsizetype shot = arguments.indexOf(QStringLiteral("--screenshot"));
    if (shot >= 0) {
        if (shot + 1 >= arguments.size()) {
            std::cerr << "nubo: --screenshot needs a folder\n";
            return 2;
        }
        screenshotDir = arguments[shot + 1];
        arguments.remove(shot, 2);
    }

    nubo::CNUBOApp::Options options;
    QString error;
    if (!nubo::CNUBOApp::ParseArguments(arguments, options, error)) {
        std::cerr << "nubo: " << error.toStdString() << '\n';
        return 2;
    }
    if (!screenshotDir.isEmpty())
        options.splash = false;

    nubo::CNUBOApp nuboApp;
    if (!nuboApp.InitInstance(options))
        return 0;
    if (!screenshotDir.isEmpty())
        return nubo::SaveMainWindowScreenshots(nuboApp, screenshotDir) ? 0 : 1;
    const int result = QApplication::exec();
    nuboApp.ExitInstance();
    return result;
}
