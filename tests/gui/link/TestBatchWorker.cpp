// The worker thread of the printer batches: the work runs beside the window's event loop, what it
// hands back runs on the window's thread, what must wait for the work waits, and a printer batch
// driven through the panes asks its questions there while the modal progress window is the one taking
// input.

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "../view/PaneTestEnv.h"
#include "link/CBatchWorker.h"
#include "link/CComMsg.h"

using namespace nubo;
using namespace nubo::test;

namespace {

bool OnMainThread()
{
    return QThread::currentThread() == qApp->thread();
}

// Records whether every question came on the window's thread.
class ThreadCheckingPrompter : public ScriptedPrompter {
public:
    int Ask(const std::string &text, PromptButtons buttons, PromptIcon icon) override
    {
        allOnMain = allOnMain && OnMainThread();
        return ScriptedPrompter::Ask(text, buttons, icon);
    }
    bool allOnMain = true;
};

} // namespace

class TestBatchWorker : public QObject {
    Q_OBJECT
private slots:
    void workRunsBesideTheEventLoopAndHandsCallsBack()
    {
        // The loop turns while a modal window is up, as the progress window is during a batch.
        CComMsg progress;
        progress.ShowNow();
        std::atomic<bool> timerFired{false};
        std::atomic<bool> deferredRan{false};
        bool deferredDuringWork = true;
        QTimer::singleShot(0, qApp, [&]() {
            timerFired = true;
            CBatchWorker::WhenWorkWaits([&deferredRan]() { deferredRan = true; });
        });
        bool workOnMain = true;
        bool handedOnMain = false;
        int handed = 0;
        CBatchWorker::Run([&]() {
            workOnMain = OnMainThread();
            // Only a turning event loop fires the timer.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!timerFired && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            handed = CBatchWorker::OnWindowThread([&handedOnMain]() {
                handedOnMain = OnMainThread();
                return 42;
            });
            // What waits for the work does not run under it.
            deferredDuringWork = deferredRan;
        });
        QVERIFY(!workOnMain);
        QVERIFY(timerFired);
        QVERIFY(!deferredDuringWork);
        QVERIFY(deferredRan);
        QVERIFY(handedOnMain);
        QCOMPARE(handed, 42);
        // On the window's thread a call runs at once.
        QCOMPARE(CBatchWorker::OnWindowThread([]() { return OnMainThread(); }), true);
    }

    void failuresOfTheWorkAndOfHandedCallsComeBack()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 CBatchWorker::Run([]() { throw std::runtime_error("work"); }));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, CBatchWorker::Run([]() {
                                     CBatchWorker::OnWindowThread([]() { throw std::runtime_error("call"); });
                                 }));
    }

    void awayFromTheWindowThreadWorkRunsInPlace()
    {
        bool sameThread = false;
        std::thread other([&sameThread]() {
            const std::thread::id here = std::this_thread::get_id();
            CBatchWorker::Run([&]() { sameThread = std::this_thread::get_id() == here; });
        });
        other.join();
        QVERIFY(sameThread);
    }

    void printerBatchAsksOnTheWindowThreadBehindTheModalProgressWindow()
    {
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutAddress(seed, 1, kA);
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        ThreadCheckingPrompter prompter;
        SetPrompter(&prompter);
        t.ReadPrinter(DATAKIND_ADDRESS);
        for (int i = 0; i < 3; ++i)
            PutAddress(t.Left(), i, kC);
        t.view->FillLeftList(0);
        t.PrinterIni("[Printer]\nExchangeDelayMs=20\n");
        bool manyOnMain = false;
        t.Panes().SetManyAsker([&manyOnMain](const std::string &, bool) {
            manyOnMain = OnMainThread();
            return static_cast<int>(OVERWRITE_YES);
        });
        // Fired by the event loop that turns while the batch works: the progress window is modal then.
        bool progressModal = false;
        QTimer::singleShot(0, qApp, [&progressModal]() {
            progressModal = qobject_cast<CComMsg *>(QApplication::activeModalWidget()) != nullptr;
        });
        t.Select(CNUBOView::Left, {0, 1, 2});
        prompter.Script({IDYES});
        t.Panes().Transfer();
        SetPrompter(&t.prompter);
        QVERIFY(progressModal);
        QVERIFY(manyOnMain);
        QVERIFY(prompter.allOnMain);
        const auto printer = t.Printer();
        for (int i = 0; i < 3; ++i)
            QVERIFY(NameOf(*printer, i).find(kC) != std::string::npos);
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({0, 1, 2}));
    }
};

QTEST_MAIN(TestBatchWorker)
#include "TestBatchWorker.moc"
