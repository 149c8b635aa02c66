#include "CBatchWorker.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <thread>

namespace nubo {

bool CBatchWorker::OnWindowThreadNow()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void CBatchWorker::Run(const std::function<void()> &work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker([&]() {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        // Wakes the loop below, which may be waiting for events.
        QMetaObject::invokeMethod(
            app, []() {}, Qt::QueuedConnection);
    });
    QEventLoop loop;
    while (!done) {
        // Socket notifiers wait for the end of the work: the end signals of the session (whose handler
        // unloads the printer library the work is in) and a second start handing documents over come
        // once the printer is left alone. (The display's and the accessibility bus's events come by
        // threads of their own and are not held.)
        // Input goes to the modal window (the progress window, or a question over it). In the moment
        // between a question closing and the progress window showing again there is none: input then
        // waits in the queue until one is up, so it never reaches the window behind.
        QEventLoop::ProcessEventsFlags flags =
            QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeSocketNotifiers;
        if (!QApplication::activeModalWidget())
            flags |= QEventLoop::ExcludeUserInputEvents;
        loop.processEvents(flags);
    }
    // Input held back in such a moment goes now, while the modal window still takes it.
    if (QApplication::activeModalWidget())
        loop.processEvents(QEventLoop::ExcludeSocketNotifiers);
    // The join orders everything the worker wrote before what this thread reads next.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

void CBatchWorker::Hand(const std::function<void()> &call)
{
    if (OnWindowThreadNow()) {
        call();
        return;
    }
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
}

} // namespace nubo
