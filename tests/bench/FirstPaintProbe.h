#pragma once

// Tells the start-up timing that a main window has been painted: after the first paint of a widget
// in a QMainWindow it writes one byte to the file descriptor named by NUBO_BENCH_READY_FD and ends the
// process, so the peak memory the timing reads is the one at that moment.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>
#include <unistd.h>

namespace nubo::bench {

class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe()
    {
        const char *fd = std::getenv("NUBO_BENCH_READY_FD");
        m_fd = fd && *fd ? std::atoi(fd) : -1;
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_bSeen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            qobject_cast<QMainWindow *>(static_cast<QWidget *>(watched)->window())) {
            m_bSeen = true;
            // Queued: it runs once this paint has been done.
            QTimer::singleShot(0, this, [this] { Report(); });
        }
        return false;
    }

private:
    void Report() const
    {
        const char ready = 1;
        if (m_fd >= 0 && write(m_fd, &ready, 1) != 1)
            _exit(3);
        _exit(0);
    }

    int m_fd = -1;
    bool m_bSeen = false;
};

} // namespace nubo::bench
