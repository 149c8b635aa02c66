#include <QApplication>

#include <iostream>

#include "NuboHelpPage.h"
#include "app/CNUBOApp.h"
#include "app/QtPrompter.h"
#include "app/Screenshots.h"

namespace {

// The arguments as given, before Qt's application object takes its own options out of argv.
QStringList RawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // The command line is read before there is an application object, so that --help, --version and a
    // wrong command line need no display.
    QStringList arguments = RawArguments(argc, argv);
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
        nubo::PrintUsage(nubo::NuboHelpPage(), std::cerr);
        return 2;
    }
    if (options.help) {
        nubo::PrintHelp(nubo::NuboHelpPage(), std::cout);
        return 0;
    }
    if (options.version) {
        std::cout << "NUBO " << NUBO_VERSION << '\n';
        return 0;
    }
    if (!screenshotDir.isEmpty())
        options.splash = false;

    QApplication app(argc, argv);
    nubo::CNUBOApp::SetUpApplication(app);

    nubo::CNUBOApp nuboApp;
    if (!nuboApp.InitInstance(options))
        return 0;
    if (!screenshotDir.isEmpty())
        return nubo::SaveMainWindowScreenshots(nuboApp, screenshotDir) ? 0 : 1;
    const int result = QApplication::exec();
    nuboApp.ExitInstance();
    return result;
}
