#pragma once

#include "ProductList.h"
#include "ProductRecords.h"
#include "SystemVersion.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nubo::setup {

class CCommandRunner;
class CSetUpPrompter;
struct RUNRESULT;

// One run of the installer front end: checks the system and the installed products, then offers the
// installation of NUBO (dialog 133, then the agreement page 145) or its removal (dialog 134), and starts
// the installer of the medium, Application/Setup, or an uninstaller, waiting for it to end.
class CSetUpApp {
public:
    CSetUpApp(CSetUpPrompter &prompter, CCommandRunner &runner, CProductList products,
              CProductRecords records, SYSTEMVERSION system, QString strMediumFolder);

    // Runs the whole pass. Returns the program's exit code: 0, or 1 when an installer or uninstaller
    // could not be started or did not end successfully.
    int Run();

    // True when the command line asks for embedding or automation ("-Embedding", "/Automation" …), in
    // which case SetUp shows nothing.
    static bool AsksForEmbedding(const QStringList &arguments);

    // The installer of a medium: <medium>/Application/Setup.
    static QString InstallerPath(const QString &strMediumFolder);

    const QByteArray &UninstallCommand() const { return m_strUninstallCommand; }
    bool IsInstalled() const { return m_bInstalled; }

private:
    bool CheckProduct(const PRODUCTKEY &product);
    const PRODUCTKEY *FirstInstalled(int nGroup);
    int OfferUninstall(int nQuestion);
    int InstallationSequence();
    int RemovalSequence();
    int RunProgram(const QStringList &argv);

    CSetUpPrompter &m_prompter;
    CCommandRunner &m_runner;
    CProductList m_products;
    CProductRecords m_records;
    SYSTEMVERSION m_system;
    QString m_strMediumFolder;

    QByteArray m_strUninstallCommand; // "UninstallString" of the product checked last
    bool m_bInstalled = false;        // NUBO itself is installed
};

} // namespace nubo::setup
