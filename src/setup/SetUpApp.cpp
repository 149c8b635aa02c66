/*
 * Decides what one run of the installer front end does and turns the outcome into an exit code.
 * Run looks through the product groups in order: a match in group 1 or 2 leads to an offer to
 * uninstall it, and group 3 decides between removal and installation. Each path asks the user
 * through the prompter first, and RunProgram starts whatever was agreed to. The product check
 * leaves the uninstall command in a member that OfferUninstall reads, so no other check may come
 * between the two.
 */
#include "SetUpApp.h"

#include "CommandLineSplitter.h"
#include "CommandRunner.h"
#include "SetUpIds.h"
#include "SetUpPrompter.h"
#include "SetUpStrings.h"

namespace nubo::setup {

namespace {

const QByteArray kDisplayName = QByteArrayLiteral("DisplayName");
const QByteArray kUninstallString = QByteArrayLiteral("UninstallString");
const QString kDeleteSwitch = QStringLiteral("/@DELETE");

} // namespace

CSetUpApp::CSetUpApp(CSetUpPrompter &prompter, CCommandRunner &runner, CProductList products,
                     CProductRecords records, SYSTEMVERSION system, QString strMediumFolder)
    : m_prompter(prompter), m_runner(runner), m_products(std::move(products)), m_records(std::move(records)),
      m_system(std::move(system)), m_strMediumFolder(std::move(strMediumFolder))
{
}

bool CSetUpApp::AsksForEmbedding(const QStringList &arguments)
{
    for (const QString &strArgument : arguments) {
        // The length test protects the index below and skips a lone "-" or "/". One leading
        // character is removed, so "--Embedding" does not match.
        if (strArgument.size() < 2 ||
            (strArgument[0] != QLatin1Char('-') && strArgument[0] != QLatin1Char('/'))) {
            continue;
        }
        const QString strSwitch = strArgument.mid(1);
        if (strSwitch.compare(QStringLiteral("Embedding"), Qt::CaseInsensitive) == 0 ||
            strSwitch.compare(QStringLiteral("Automation"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QString CSetUpApp::InstallerPath(const QString &strMediumFolder)
{
    return strMediumFolder + QStringLiteral("/Application/Setup");
}

int CSetUpApp::Run()
{
    if (!CSystemVersion::IsTargetSystem(m_system)) {
        m_prompter.Ask(CSetUpStrings::Load(IDS_NOT_TARGET_OS), PromptButtons::Ok, PromptIcon::Warning);
        return 0;
    }
    // A match in group 1 or 2 ends the run even after a successful uninstall; installing NUBO then
    // takes another start of SetUp.
    if (FirstInstalled(1)) {
        return OfferUninstall(IDS_OTHER_PRODUCT);
    }
    if (FirstInstalled(2)) {
        return OfferUninstall(IDS_OLD_VERSION);
    }
    m_bInstalled = FirstInstalled(3) != nullptr;
    return m_bInstalled ? RemovalSequence() : InstallationSequence();
}

bool CSetUpApp::CheckProduct(const PRODUCTKEY &product)
{
    // Every check also reads the uninstall command, so after a match it is that product's.
    m_strUninstallCommand = m_records.ReadUninstallValue(product.strKey, kUninstallString);
    // A missing or refused record reads as empty, which matches no product because the list parser
    // rejects empty display names.
    return m_records.ReadUninstallValue(product.strKey, kDisplayName) == product.strDisplayName;
}

const PRODUCTKEY *CSetUpApp::FirstInstalled(int nGroup)
{
    for (const PRODUCTKEY &product : m_products.Group(nGroup)) {
        // Stopping at the first match keeps that product's uninstall command; checking one more
        // product would overwrite it.
        if (CheckProduct(product)) {
            return &product;
        }
    }
    return nullptr;
}

int CSetUpApp::OfferUninstall(int nQuestion)
{
    if (m_prompter.Ask(CSetUpStrings::Load(nQuestion), PromptButtons::OkCancel, PromptIcon::Question) !=
        IDOK) {
        return 0;
    }
    // The recorded command is split into program and arguments; the removal switch is one more argument.
    std::optional<QStringList> argv = SplitCommandLine(QString::fromUtf8(m_strUninstallCommand));
    // The switch is added after splitting, so quoting in the command cannot absorb it:
    // "/opt/old/remove -q" becomes three arguments. A command that cannot be split, or is empty,
    // ends in the message below and exit code 1.
    if (argv && !argv->isEmpty()) {
        argv->append(kDeleteSwitch);
        return RunProgram(*argv);
    }
    m_prompter.Ask(CSetUpStrings::Load(IDS_CANNOT_START), PromptButtons::Ok, PromptIcon::Warning);
    return 1;
}

int CSetUpApp::InstallationSequence()
{
    // Leaving either page in any other way is a normal end with exit code 0, and nothing is
    // started.
    if (m_prompter.ShowPage(IDD_SETUP_INSTALL) != ID_GO_TO_AGREEMENT) {
        return 0;
    }
    if (m_prompter.ShowPage(IDD_LICENSE) != IDOK) {
        return 0;
    }
    return RunProgram({InstallerPath(m_strMediumFolder)});
}

int CSetUpApp::RemovalSequence()
{
    if (m_prompter.ShowPage(IDD_SETUP_REMOVE) != ID_REMOVE) {
        return 0;
    }
    // Removal uses the same program as installation; only the switch tells the two apart.
    return RunProgram({InstallerPath(m_strMediumFolder), kDeleteSwitch});
}

int CSetUpApp::RunProgram(const QStringList &argv)
{
    const RUNRESULT result = m_runner.RunAndWait(argv);
    // A program that did not start gets its own message, without error output, but the same exit
    // code as one that failed.
    if (!result.bStarted) {
        m_prompter.Ask(CSetUpStrings::Load(IDS_CANNOT_START), PromptButtons::Ok, PromptIcon::Warning);
        return 1;
    }
    if (!result.bSucceeded) {
        // The installer writes its reasons to its error output; they are shown under the message.
        QString strText = CSetUpStrings::Load(IDS_INSTALLER_FAILED);
        if (!result.strErrorTail.isEmpty()) {
            strText += QStringLiteral("\n\n") + result.strErrorTail;
        }
        m_prompter.Ask(strText, PromptButtons::Ok, PromptIcon::Warning);
        return 1;
    }
    return 0;
}

} // namespace nubo::setup
