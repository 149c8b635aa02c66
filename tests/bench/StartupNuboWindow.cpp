// NUBO's own start, as the program makes it, up to its first painted main window: the application's
// set-up, the application state, the printer check over the spooler and the printer-utility library, the
// document, the main frame and the view. Only the splash is left out, and the single-instance names come from
// the environment, so that the timing runs beside a NUBO the user has open.

#include "FirstPaintProbe.h"

#include "app/CNUBOApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nubo::CNUBOApp::SetUpApplication(app);
    nubo::bench::FirstPaintProbe probe;

    nubo::CNUBOApp::Options options;
    options.programFile = QStringLiteral(NUBO_BENCH_PROGRAM);
    options.lockPath = qEnvironmentVariable("NUBO_BENCH_LOCK");
    options.serverName = qEnvironmentVariable("NUBO_BENCH_SERVER");
    options.splash = false;
    nubo::CNUBOApp nubo;
    if (!nubo.InitInstance(options))
        return 1;
    return QApplication::exec();
}
