#pragma once

// Keeps the desktop's request to close the main window (its close button, the window manager's close)
// that arrives while a printer batch runs. The toolkit drops such a request for a window behind a
// modal one, and the progress window is modal; so it is taken here, before the toolkit sees it, and
// the window is closed once the batch has ended and no question is open, with the save questions of
// any close.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

namespace nubo {

class CBatchCloseRequest : public QObject, public QAbstractNativeEventFilter {
public:
    // Watches the close requests of window for as long as it lives.
    explicit CBatchCloseRequest(QWidget *window);
    ~CBatchCloseRequest() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool IsCloseRequest(const void *message) const;
    void CloseWhenFree();

    QPointer<QWidget> m_pWindow;
    QTimer *m_pTimer = nullptr;
    unsigned long m_nDeleteAtom = 0;
};

} // namespace nubo
