#pragma once

// The application object: it holds the shared state for the whole run and runs start-up and exit.
// Start-up makes sure only one copy runs, reads the model list, finds the work folder, binds the
// printer-utility library, checks the system and the installed printers, creates the document, the
// main window and the view, and opens the document named on the command line.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

#include "app/AppState.h"
#include "link/CDialogPrinterChooser.h"
#include "safety/RecoveryRecord.h"

class QApplication;

namespace nubo {

class CMainFrame;
class CNUBODocument;
class CNUBOView;
class CPrinterEnvironment;
class CSessionEnd;
class CSingleInstance;

class CNUBOApp : public QObject {
    Q_OBJECT
public:
    // What a start may be told from outside (the command line, or a test).
    struct Options {
        QString documentPath;        // a .zvd to open, or empty
        QString programFile;         // the program's own path; empty = the running executable
        QString lockPath;            // single-instance lock; empty = the default
        QString serverName;          // single-instance server; empty = the default
        bool splash = true;          // the splash may be shown
        bool emulated = false;       // --emulated: on the emulated printer unless a spooler is configured
        bool help = false;           // -h, --help: print the usage and end
        bool version = false;        // -v, --version: print the version and end
        int kernelMajorOverride = 0; // a kernel version to check instead of the running one (tests)
    };

    // The oldest kernel the program runs on.
    static constexpr int kMinimumKernelMajor = 4;

    CNUBOApp();
    ~CNUBOApp() override;

    // Start-up; true to run, false to end at once (its message, if any, has been shown).
    bool InitInstance(const Options &options);
    // Exit: writes the current printer's name (without one, the printer chosen last) to the profile and
    // lets go of the library.
    void ExitInstance();

    AppState &State() { return m_state; }
    CPrinterEnvironment *Printers() { return m_pPrinters.get(); }
    CNUBODocument *Document() { return m_pDocument.get(); }
    CMainFrame *MainFrame() { return m_pFrame.get(); }
    CNUBOView *View() { return m_pView; }
    // The question discovery asks when several printers answer (tests give it a dialog runner).
    CDialogPrinterChooser &Chooser() { return m_chooser; }
    QString HelpFilePath() const;

    // The commands the application handles itself.
    void OnAppAbout();
    void OpenWebPage();

    // Parses the program's arguments (arguments[0] is the program) into options; false (and a message on
    // err) for a bad one. Qt's own options are stepped over; a word starting with "-" is an option, and
    // an unknown one is an error, except after "--", where every word is a document.
    static bool ParseArguments(const QStringList &arguments, Options &options, QString &error);
    // Names the application, puts Qt's own texts into Japanese and sets the form font, the window icon
    // (given once the main window is first painted) and the desktop entry's name. Called right after
    // the application object is made.
    static void SetUpApplication(QApplication &app);

private:
    bool CheckSystem(const Options &options);
    bool CreateWindows(const Options &options);
    // activationToken: the desktop's token of the start that asked for it, or empty.
    void BringToFront(const QByteArray &activationToken);
    // A second start asked this copy to come to the front and perhaps to open a document.
    void OnActivationRequested(const QString &documentPath, const QByteArray &activationToken);
    // Opens the documents handed over by later starts into the left pane, one after the other, once
    // no dialog or menu is open (until then they wait, and are tried again shortly).
    void OpenHandedDocuments();
    // Opens a document that arrived (the command line, a later start) where it puts no unsaved work at
    // risk, or tells the user it was not opened.
    void OpenArrived(const QString &path);
    // The pane such a document goes to (CNUBOView::Side), none while both hold unsaved work beside
    // restored work.
    std::optional<int> ArrivalPane() const;
    // Keeping unsaved work across the ends the user did not choose: the end signals and the session
    // manager's request to save before the session ends.
    void WatchSessionEnds();
    // Before the document: the unsaved work left by runs that ended unexpectedly is offered back
    // ("未保存のデータの回復"); the records chosen to be restored are put into the document's images.
    std::vector<RecoveryRecord> OfferRecovery();
    // Once the window is up: the restored work is kept anew by this run, and its old records go.
    void AdoptRecovered(const std::vector<RecoveryRecord> &restored);
    // Started again by the desktop session: the documents the panes held when it saved itself open
    // again, except into a pane that took back unsaved work (a missing one is reported and skipped).
    void ReopenSessionDocuments(const std::vector<RecoveryRecord> &restored);
    void OnEndSignal(int fd);
    // An end the user did not choose (a signal, the session's end): asks nothing, keeps the unsaved work
    // for the next start first when keepWork, and ends.
    void EndFromOutside(bool keepWork);

    AppState m_state;
    std::unique_ptr<CSingleInstance> m_pInstance;
    std::unique_ptr<CPrinterEnvironment> m_pPrinters;
    // Asks which printer to use when several answer and none is chosen.
    CDialogPrinterChooser m_chooser;
    std::unique_ptr<CNUBODocument> m_pDocument;
    std::unique_ptr<CMainFrame> m_pFrame;
    CNUBOView *m_pView = nullptr;
    bool m_bLibraryLoaded = false;
    bool m_bExited = false;
    QStringList m_handedDocuments; // handed over by later starts, not opened yet
    QTimer m_handedRetry;
    bool m_bOpeningHanded = false;
    CSessionEnd *m_pSession = nullptr;
    // The program was ended from outside, keeping the unsaved work for the next start: it stays.
    bool m_bKeepWork = false;
    // Ended from outside: the window's close asks no more questions.
    bool m_bEndingFromOutside = false;
};

} // namespace nubo
