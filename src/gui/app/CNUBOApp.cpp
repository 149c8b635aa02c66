#include "CNUBOApp.h"
#include "TableText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QUrl>

#include <algorithm>
#include <iostream>
#include <sys/utsname.h>
#include <unistd.h>

#include "CAboutDlg.h"
#include "CCommandTable.h"
#include "CEmulatedPrinter.h"
#include "CMainFrame.h"
#include "CProgramIconSetter.h"
#include "CQtJapanese.h"
#include "CSessionDocuments.h"
#include "CSessionEnd.h"
#include "CSingleInstance.h"
#include "CSplashWnd.h"
#include "CommandIds.h"
#include "Profile.h"
#include "Prompter.h"
#include "QtOwnOptions.h"
#include "WindowActivation.h"
#include "app/PathParts.h"
#include "app/ProcessSignals.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "controls/FormMetrics.h"
#include "link/CBatchWorker.h"
#include "link/CPrinterEnvironment.h"
#include "link/LinkErrorText.h"
#include "link/SpoolerChoice.h"
#include "model/CNUBODocument.h"
#include "model/FileErrors.h"
#include "safety/LeftTemporaries.h"
#include "view/CFileCommands.h"
#include "view/CNUBOView.h"
#include "view/CPrinterChoiceCommands.h"
#include "view/CRecoveryDlg.h"
#include "view/CViewCommands.h"
#include "view/CWorkKeeper.h"

namespace nubo {

namespace {

constexpr char kPrinterNameKey[] = "Printer/DeviceName";
constexpr char kSpoolerKey[] = "Printer/Spooler";
// How often documents handed over by later starts look again whether a dialog still keeps them waiting.
constexpr int kHandedRetryMs = 250;

void ShowMessage(int id)
{
    GetPrompter().Ask(LoadString(id), PromptButtons::Ok, PromptIcon::Exclamation);
}

// The major version of the running kernel, or 0 when it cannot be read.
int KernelMajor()
{
    struct utsname name {};
    if (::uname(&name) != 0)
        return 0;
    return std::atoi(name.release);
}

} // namespace

CNUBOApp::CNUBOApp()
{
    m_handedRetry.setSingleShot(true);
    m_handedRetry.setInterval(kHandedRetryMs);
    connect(&m_handedRetry, &QTimer::timeout, this, &CNUBOApp::OpenHandedDocuments);
}

CNUBOApp::~CNUBOApp()
{
    ExitInstance();
    if (m_pDocument)
        m_pDocument->SetView(nullptr);
    m_pFrame.reset();
}

bool CNUBOApp::ParseArguments(const QStringList &arguments, Options &options, QString &error)
{
    bool optionsEnd = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        const bool option = !optionsEnd && arg.startsWith(QLatin1Char('-')) && arg.size() > 1;
        if (option && arg == QLatin1String("--")) {
            optionsEnd = true;
        } else if (option && arg == QLatin1String("--no-splash")) {
            options.splash = false;
        } else if (option && arg == QLatin1String("--emulated")) {
            options.emulated = true;
        } else if (option && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            options.help = true;
        } else if (option && (arg == QLatin1String("--version") || arg == QLatin1String("-v"))) {
            options.version = true;
        } else if (const int qtWords = option ? QtOwnOptionWords(arguments, i) : 0; qtWords > 0) {
            i += qtWords - 1;
        } else if (option) {
            error = QStringLiteral("unknown option: %1").arg(arg);
            return false;
        } else if (options.documentPath.isEmpty()) {
            // Made absolute now: the start-up later makes the program's own folder the current one.
            options.documentPath = QFileInfo(arg).absoluteFilePath();
        } else {
            error = QStringLiteral("only one document can be opened: %1").arg(arg);
            return false;
        }
    }
    return true;
}

void CNUBOApp::SetUpApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("NUBO"));
    QApplication::setOrganizationName(QStringLiteral("ZENKOR"));
    // The interface is Japanese only, so are the dialogs and menus Qt draws for it.
    CQtJapanese::Install(&app);
    // Menus, status bar and message boxes in the proportional gothic of the design.
    QApplication::setFont(FormFont(QStringLiteral("ＭＳ Ｐゴシック"), 9)); // font face, not a text
    CProgramIconSetter::Install();
    // The desktop entry's name (without ".desktop"): the desktop matches the windows to the entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.nubo_project.nubo"));
}

bool CNUBOApp::InitInstance(const Options &options)
{
    // A save past the file-size limit fails with the full-disk message instead of ending the program.
    IgnoreFileSizeSignal();

    // One copy at a time: a copy of the same user comes to the front; another user's copy is reported.
    m_pInstance = std::make_unique<CSingleInstance>(
        options.lockPath.isEmpty() ? CSingleInstance::DefaultLockPath() : options.lockPath,
        options.serverName.isEmpty() ? CSingleInstance::DefaultServerName() : options.serverName);
    switch (m_pInstance->Acquire(options.documentPath)) {
    case CSingleInstance::AlreadyRunning:
        return false;
    case CSingleInstance::OtherUser:
        ShowMessage(IDS_OTHER_USER);
        return false;
    case CSingleInstance::First:
        break;
    }
    connect(m_pInstance.get(), &CSingleInstance::activationRequested, this, &CNUBOApp::OnActivationRequested);

    if (options.programFile.isEmpty())
        m_state.SetProgramFolder();
    else
        m_state.SetProgramFolder(options.programFile.toStdString());
    m_state.ReadModelList();
    CSplashWnd::EnableSplash(options.splash);
    m_state.SetUpWorkFolder();

    m_pPrinters = std::make_unique<CPrinterEnvironment>(m_state);
    std::string spoolerSetting = OpenProfile()->value(QLatin1String(kSpoolerKey)).toString().toStdString();
    // --emulated leaves a configured spooler (NUBO_SPOOLER or the setting) as it is.
    if (options.emulated && SpoolerChoice(spoolerSetting).empty()) {
        std::string why;
        spoolerSetting = CEmulatedPrinter::Prepare(m_state.m_strWorkDir, m_state.GetProgramFolder(), why);
        if (spoolerSetting.empty()) {
            std::cerr << "nubo: " << why << '\n';
            ShowMessage(IDS_EMULATED_NOT_READY);
            return false;
        }
    }
    RemoveLeftTemporaries(m_state.m_strWorkDir, spoolerSetting);
    m_bLibraryLoaded = m_pPrinters->BindPrinterUtility(spoolerSetting);
    if (!m_bLibraryLoaded)
        ShowMessage(IDS_PRINTER_UTILITY_MISSING);

    if (!CheckSystem(options))
        return false;

    // Several printers answering are asked about; without a choice the program starts without a
    // current printer, and the first printer command asks again.
    CPrinterDiscovery &discovery = m_pPrinters->Discovery();
    discovery.SetRememberedPrinter(
        OpenProfile()->value(QLatin1String(kPrinterNameKey)).toString().toStdString());
    discovery.SetChooser(&m_chooser);
    if (discovery.FindPrinters() == LINK_NO_FAMILY_PRINTER) {
        // A start that did not ask for the emulated printer is told of it.
        const std::string wayOut = options.emulated ? "" : "\n\n" + LoadString(IDS_EMULATED_WAY_OUT);
        GetPrompter().Ask(LoadString(IDS_NO_FAMILY_DRIVER) + wayOut, PromptButtons::Ok,
                          PromptIcon::Exclamation);
        return false;
    }

    QDir::setCurrent(QString::fromStdString(m_state.m_strProgramDir));
    m_state.m_strTitle = LoadString(IDS_APP_TITLE);
    return CreateWindows(options);
}

bool CNUBOApp::CheckSystem(const Options &options)
{
    const int major = options.kernelMajorOverride > 0 ? options.kernelMajorOverride : KernelMajor();
    // When the version cannot be read the system is taken as recent enough.
    if (major > 0 && major < kMinimumKernelMajor) {
        ShowMessage(IDS_OLD_SYSTEM);
        return false;
    }
    return true;
}

QString CNUBOApp::HelpFilePath() const
{
    return QString::fromStdString(m_state.GetProgramFolder()) + QStringLiteral("NUBO.qch");
}

bool CNUBOApp::CreateWindows(const Options &options)
{
    m_pDocument = std::make_unique<CNUBODocument>();
    m_pDocument->SetMessageSink([](const std::string &message) {
        GetPrompter().Ask(message, PromptButtons::Ok, PromptIcon::Exclamation);
    });
    m_pDocument->SetSplashOff([]() { CSplashWnd::EnableSplash(false); });

    CMainFrame::Host host;
    host.kind = [this]() { return static_cast<int>(m_state.m_nKind); };
    host.closeDocument = [this]() {
        if (m_bEndingFromOutside)
            return;
        if (m_pSession)
            m_pSession->UserClosing();
        if (m_pDocument)
            m_pDocument->OnCloseDocument();
    };
    host.printer = [this]() {
        return CPrinterChoiceCommands::CurrentText(m_state,
                                                   m_pPrinters ? &m_pPrinters->Discovery() : nullptr);
    };
    host.title = QString::fromStdString(m_state.m_strTitle);
    host.helpFile = HelpFilePath();
    m_pFrame = std::make_unique<CMainFrame>(std::move(host));

    m_pView = new CNUBOView(m_state, m_pFrame.get());
    m_pFrame->setCentralWidget(m_pView);
    CCommandTable &commands = m_pFrame->Commands();
    commands.Add(
        {.id = ID_HELP_WEBPAGE, .textId = IDS_MENU_HELP_WEBPAGE, .action = [this]() { OpenWebPage(); }});
    commands.Add({.id = ID_APP_ABOUT, .textId = IDS_MENU_APP_ABOUT, .action = [this]() { OnAppAbout(); }});
    // The view's commands that move and store entries (a child of the view). Their rows reach the
    // frame's table when the view is attached; the menus are built from them next.
    new CViewCommands(*m_pView, m_state, m_pPrinters.get(), &commands);
    m_pView->AttachFrame(m_pFrame.get());
    if (!m_pFrame->Create())
        return false;
    m_pDocument->SetView(m_pView);
    // The unsaved work of the panes, kept for a start after a crash (a child of the view).
    new CWorkKeeper(*m_pView, CRecoveryStore::FolderIn(m_state.m_strWorkDir));
    WatchSessionEnds();

    // The work a run left unsaved comes first; the document named on the command line opens after.
    const std::vector<RecoveryRecord> restored = OfferRecovery();
    const auto restoredInto = [&restored](int pane) {
        return std::any_of(restored.begin(), restored.end(),
                           [pane](const RecoveryRecord &r) { return r.pane == pane; });
    };
    const bool leftRestored = restoredInto(CNUBOView::Left);
    // The work just brought back is not put at risk by the document asked for: one that a restored pane
    // already shows is not opened again, and any other goes where no unsaved work is (OpenArrived).
    const std::string asked = QFile::encodeName(options.documentPath).toStdString();
    const bool alreadyShown =
        std::any_of(restored.begin(), restored.end(),
                    [&asked](const RecoveryRecord &r) { return !r.untitled && r.path == asked; });
    // The document: the file named on the command line, or a new one.
    if (!options.documentPath.isEmpty() && leftRestored) {
        // Opened into the left pane once the window is up, with the question for the restored work.
    } else if (!options.documentPath.isEmpty()) {
        if (!m_pDocument->OnOpenDocument(QFile::encodeName(options.documentPath).toStdString()))
            return false;
    } else {
        m_pDocument->OnNewDocument();
    }

    m_pFrame->ShowAsPlaced();
    m_pView->OnInitialUpdate(*m_pDocument);
    AdoptRecovered(restored);
    if (CViewCommands *viewCommands = CViewCommands::Of(*m_pView)) {
        viewCommands->Files().AdoptStartDocument();
        if (!options.documentPath.isEmpty() && leftRestored && !alreadyShown)
            OpenArrived(options.documentPath);
    }
    if (options.documentPath.isEmpty() && qApp->isSessionRestored())
        ReopenSessionDocuments(restored);
    commands.UpdateAll();
    return true;
}

void CNUBOApp::BringToFront(const QByteArray &activationToken)
{
    if (!m_pFrame)
        return;
    if (m_pFrame->isMinimized())
        m_pFrame->showNormal();
    m_pFrame->show();
    m_pFrame->raise();
    // The window that was last active in front of it (an open dialog) comes forward too. The desktop's
    // token goes to the window that is to have the focus in the end.
    QWidget *front = m_pFrame.get();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        m_pFrame->activateWindow();
        modal->raise();
        front = modal;
    }
    ActivateWithToken(activationToken, [front]() { front->activateWindow(); });
}

void CNUBOApp::OnActivationRequested(const QString &documentPath, const QByteArray &activationToken)
{
    BringToFront(activationToken);
    if (documentPath.isEmpty())
        return;
    m_handedDocuments.append(documentPath);
    OpenHandedDocuments();
}

void CNUBOApp::OpenHandedDocuments()
{
    // Already opening one: the loop below takes the new one when the current one is done.
    if (m_bOpeningHanded || m_handedDocuments.isEmpty())
        return;
    CViewCommands *commands = m_pView ? CViewCommands::Of(*m_pView) : nullptr;
    // The user is in the middle of something (a question, a dialog, an open menu), or the window is
    // not there yet: the documents wait.
    if (!commands || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        m_handedRetry.start();
        return;
    }
    m_bOpeningHanded = true;
    while (!m_handedDocuments.isEmpty())
        OpenArrived(m_handedDocuments.takeFirst());
    m_bOpeningHanded = false;
    m_pFrame->Commands().UpdateAll();
}

std::optional<int> CNUBOApp::ArrivalPane() const
{
    const CWorkKeeper *keeper = CWorkKeeper::Of(*m_pView);
    const bool restored =
        keeper && (keeper->HoldsRestoredWork(CNUBOView::Left) || keeper->HoldsRestoredWork(CNUBOView::Right));
    // Without restored work the left pane takes it, after the usual save question.
    if (!restored)
        return CNUBOView::Left;
    // Restored work is never put behind a save question it could be lost to: the document goes to a pane
    // without unsaved changes, or nowhere.
    for (const CNUBOView::Side side : {CNUBOView::Left, CNUBOView::Right})
        if (!keeper->HoldsUnsavedWork(side))
            return side;
    return std::nullopt;
}

void CNUBOApp::OpenArrived(const QString &path)
{
    CViewCommands *commands = CViewCommands::Of(*m_pView);
    if (!commands)
        return;
    const std::optional<int> pane = ArrivalPane();
    if (!pane) {
        GetPrompter().Ask(
            FormatString(IDS_ARRIVED_NOT_OPENED, {FileNameOf(QFile::encodeName(path).toStdString())}),
            PromptButtons::Ok, PromptIcon::Exclamation);
        return;
    }
    commands->Files().OpenPathInto(static_cast<CNUBOView::Side>(*pane), path);
}

std::vector<RecoveryRecord> CNUBOApp::OfferRecovery()
{
    std::vector<RecoveryRecord> restored;
    CWorkKeeper *keeper = CWorkKeeper::Of(*m_pView);
    if (!keeper)
        return restored;
    static_cast<void>(keeper->Store().RemoveLeftovers());
    // The question's window is only made when there is work to offer.
    if (keeper->Store().ListLeft().empty())
        return restored;
    CRecoveryDlg dialog(keeper->Store());
    if (!dialog.HasRecords())
        return restored;
    CSplashWnd::EnableSplash(false);
    if (dialog.exec() != QDialog::Accepted)
        return restored;
    for (const RecoveryRecord &record : dialog.Chosen()) {
        MEMORYIMAGE &into =
            record.pane == CNUBOView::Left ? m_pDocument->m_imageLeft : m_pDocument->m_imageRight;
        const FileResult r = keeper->Restore(record, into);
        // A record that went meanwhile (discarded from the command line) is named, not just missed.
        if (r == FILE_OK)
            restored.push_back(record);
        else if (r == FILE_NOT_FOUND)
            GetPrompter().Ask(FormatString(IDS_RECOVERY_GONE, {FileNameOf(record.path)}), PromptButtons::Ok,
                              PromptIcon::Exclamation);
        else
            GetPrompter().Ask(ReportFileError(r, false, FileNameOf(record.path)), PromptButtons::Ok,
                              PromptIcon::Exclamation);
    }
    return restored;
}

void CNUBOApp::AdoptRecovered(const std::vector<RecoveryRecord> &restored)
{
    if (restored.empty())
        return;
    CWorkKeeper *keeper = CWorkKeeper::Of(*m_pView);
    m_pView->SelectKind(restored.front().kind);
    keeper->PutBackDrawings();
    for (const RecoveryRecord &record : restored) {
        const auto side = static_cast<CNUBOView::Side>(record.pane);
        // An untitled image takes a name no other pane shows.
        MEMORYIMAGE *image = m_pView->Image(side);
        const MEMORYIMAGE *other =
            m_pView->Image(side == CNUBOView::Left ? CNUBOView::Right : CNUBOView::Left);
        for (int n = 1; record.untitled && image && other && image->strPath == other->strPath;)
            n = m_pView->MakeDefaultDocumentName(image->strPath, n);
        keeper->Changed(side);
        keeper->MarkRestored(side);
    }
    keeper->KeepNow();
    // The old records go only once this run keeps the work itself.
    for (const RecoveryRecord &record : restored)
        if (keeper->Store().Keeps(record.pane))
            static_cast<void>(keeper->Store().Discard(record.id));
    m_pView->RefreshActivePane(true);
}

void CNUBOApp::ReopenSessionDocuments(const std::vector<RecoveryRecord> &restored)
{
    CViewCommands *commands = CViewCommands::Of(*m_pView);
    if (!commands)
        return;
    const std::array<std::string, 2> paths =
        CSessionDocuments(m_state.m_strWorkDir).Read(qApp->sessionId(), qApp->sessionKey());
    for (const CNUBOView::Side side : {CNUBOView::Right, CNUBOView::Left}) {
        const std::string &path = paths[side];
        const bool taken =
            std::any_of(restored.begin(), restored.end(), [side, &path](const RecoveryRecord &r) {
                return r.pane == side || (!r.untitled && r.path == path);
            });
        if (!path.empty() && !taken)
            commands->Files().OpenPathInto(side, QFile::decodeName(QByteArray::fromStdString(path)));
    }
}

void CNUBOApp::WatchSessionEnds()
{
    const int fd = CatchEndSignals();
    if (fd >= 0) {
        auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, fd]() { OnEndSignal(fd); });
    }
    m_pSession = new CSessionEnd(
        *m_pView, m_state.m_strWorkDir, [this](bool keepWork) { EndFromOutside(keepWork); }, this);
}

void CNUBOApp::OnEndSignal(int fd)
{
    unsigned char number = 0;
    while (::read(fd, &number, 1) == 1) {
    }
    if (m_bEndingFromOutside)
        return;
    // The end unloads the printer library: not under an exchange a printer batch's worker is making.
    if (CBatchWorker::Working()) {
        CBatchWorker::WhenWorkWaits([this, fd]() { OnEndSignal(fd); });
        return;
    }
    EndFromOutside(true);
}

void CNUBOApp::EndFromOutside(bool keepWork)
{
    if (m_bEndingFromOutside)
        return;
    m_bKeepWork = keepWork;
    m_bEndingFromOutside = true;
    if (CWorkKeeper *keeper = m_pView && keepWork ? CWorkKeeper::Of(*m_pView) : nullptr)
        keeper->KeepNow();
    ExitInstance();
    // A question or dialog under way would carry on after its loop ended: the program ends here instead.
    // Locks beside documents left this way count as a dead process's.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        ::_exit(0);
    // The window keeps its place for the next start; its close asks nothing now.
    if (m_pFrame && m_pFrame->isVisible())
        m_pFrame->close();
    QCoreApplication::exit(0);
}

void CNUBOApp::ExitInstance()
{
    if (m_bExited || !m_pInstance)
        return;
    m_bExited = true;
    // A normal end leaves no kept work behind; an end from outside may leave it for the next start.
    if (CWorkKeeper *keeper = m_pView ? CWorkKeeper::Of(*m_pView) : nullptr; keeper && !m_bKeepWork)
        keeper->RemoveAll();
    std::string printer = m_state.m_strPrinterName;
    if (printer.empty() && m_pPrinters)
        printer = m_pPrinters->Discovery().RememberedPrinter();
    OpenProfile()->setValue(QLatin1String(kPrinterNameKey), QString::fromStdString(printer));
    if (m_pPrinters) {
        m_pPrinters->Discovery().SetChooser(nullptr);
        m_pPrinters->Utility().Release();
    }
}

void CNUBOApp::OnAppAbout()
{
    CAboutDlg about(m_pFrame.get());
    about.exec();
}

void CNUBOApp::OpenWebPage()
{
    const QUrl url(TableText(IDS_WEBPAGE_ADDRESS));
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        GetPrompter().Ask(LoadString(IDS_BROWSER_FAILED), PromptButtons::Ok, PromptIcon::Exclamation);
}

} // namespace nubo
