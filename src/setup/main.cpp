// nubo-setup: the installer front end that the installation medium starts first.

#include "ProcessRunner.h"
#include "SetUpApp.h"
#include "WindowPrompter.h"

#include <QApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

int main(int argc, char *argv[])
{
    using namespace nubo::setup;
    // Like every program of the product: a file that would grow past the size limit fails its write
    // instead of ending the program (the installers it starts get the default back).
    std::signal(SIGXFSZ, SIG_IGN);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "NUBO SetUp " << NUBO_VERSION << '\n';
            return 0;
        }
    }
    QApplication app(argc, argv);
    if (CSetUpApp::AsksForEmbedding(QApplication::arguments().mid(1))) {
        // Started for embedding or automation: show nothing and stay until ended.
        QApplication::setQuitOnLastWindowClosed(false);
        return QApplication::exec();
    }
    QString strError;
    std::optional<CProductList> products = CProductList::Load(&strError);
    if (!products) {
        std::fprintf(stderr, "nubo-setup: %s\n", strError.toLocal8Bit().constData());
        return 1;
    }
    CWindowPrompter prompter;
    CProcessRunner runner;
    // The medium is the folder SetUp was started from, wherever the current folder is.
    CSetUpApp setUp(prompter, runner, std::move(*products), CProductRecords(CProductRecords::DefaultFolder()),
                    CSystemVersion::Get(), QApplication::applicationDirPath());
    return setUp.Run();
}
