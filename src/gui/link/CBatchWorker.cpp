#include "CBatchWorker.h"

#include <QApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace nubo {

namespace {

// What a worker and the window's thread share for one Run. The worker hands one call at a time and
// waits until it is done; everything else stays on its own side.
struct Handover {
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()> *call = nullptr; // the call the worker waits for
    bool serving = false;                        // the window's thread is running it
    bool callDone = false;
    std::exception_ptr callFailure;
    bool workDone = false;
    QObject waker; // lives on the window's thread; its queued calls wake that thread's loop
};

// The Run of this worker thread (null on any other thread).
thread_local Handover *t_handover = nullptr;

// Window thread only: nested Runs, calls being served, and what waits for the work.
int g_nRunning = 0;
int g_nServing = 0;
std::vector<std::function<void()>> g_afterWork;

void RunAfterWork()
{
    std::vector<std::function<void()>> calls = std::exchange(g_afterWork, {});
    for (const auto &call : calls)
        call();
}

// Looks now and then whether the work waits for a call of its own that turns a loop (a question): what
// waits for the work runs in that loop then, as it would during any question.
QTimer &AfterWorkTimer()
{
    static QTimer *timer = [] {
        auto *t = new QTimer(QCoreApplication::instance());
        t->setInterval(50);
        QObject::connect(t, &QTimer::timeout, t, [t]() {
            if (CBatchWorker::Working())
                return;
            t->stop();
            RunAfterWork();
        });
        return t;
    }();
    return *timer;
}

// Window thread: runs the call the worker waits for, if there is one not already under way (a call
// that turns a loop of its own, as a question does, must not be entered again from that loop).
void ServeCall(Handover &h)
{
    std::unique_lock lock(h.mutex);
    if (!h.call || h.serving)
        return;
    const std::function<void()> *call = h.call;
    h.serving = true;
    lock.unlock();
    ++g_nServing;
    std::exception_ptr failure;
    try {
        (*call)();
    } catch (...) {
        failure = std::current_exception();
    }
    --g_nServing;
    lock.lock();
    h.call = nullptr;
    h.serving = false;
    h.callFailure = failure;
    h.callDone = true;
    h.changed.notify_all();
}

void Wake(Handover &h)
{
    QMetaObject::invokeMethod(
        &h.waker, [&h]() { ServeCall(h); }, Qt::QueuedConnection);
}

} // namespace

bool CBatchWorker::OnWindowThreadNow()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

bool CBatchWorker::Working()
{
    return g_nRunning > g_nServing && OnWindowThreadNow();
}

void CBatchWorker::WhenWorkWaits(std::function<void()> call)
{
    if (!Working()) {
        call();
        return;
    }
    g_afterWork.push_back(std::move(call));
    AfterWorkTimer().start();
}

void CBatchWorker::Run(const std::function<void()> &work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    Handover h;
    std::exception_ptr failure;
    std::thread worker([&]() {
        t_handover = &h;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(h.mutex);
        h.workDone = true;
        h.changed.notify_all();
        QMetaObject::invokeMethod(
            &h.waker, []() {}, Qt::QueuedConnection);
    });
    ++g_nRunning;
    QEventLoop loop;
    for (;;) {
        ServeCall(h);
        if (QApplication::activeModalWidget()) {
            {
                const std::lock_guard lock(h.mutex);
                if (h.workDone && !h.call)
                    break;
            }
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        } else {
            // No window would block input: nothing but the work's calls runs until one is up again.
            std::unique_lock lock(h.mutex);
            h.changed.wait(lock, [&h]() { return h.call || h.workDone; });
            if (h.workDone && !h.call)
                break;
        }
    }
    --g_nRunning;
    // The join orders everything the worker wrote before what this thread reads next.
    worker.join();
    if (g_nRunning == 0)
        RunAfterWork();
    if (failure)
        std::rethrow_exception(failure);
}

void CBatchWorker::Hand(const std::function<void()> &call)
{
    if (OnWindowThreadNow()) {
        call();
        return;
    }
    Handover *h = t_handover;
    if (!h) {
        // Another thread than a batch's worker: the call goes through the window thread's event loop.
        std::exception_ptr failure;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&]() {
                try {
                    call();
                } catch (...) {
                    failure = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (failure)
            std::rethrow_exception(failure);
        return;
    }
    std::unique_lock lock(h->mutex);
    h->call = &call;
    h->callDone = false;
    h->changed.notify_all();
    Wake(*h);
    h->changed.wait(lock, [h]() { return h->callDone; });
    if (h->callFailure)
        std::rethrow_exception(std::exchange(h->callFailure, nullptr));
}

} // namespace nubo
