#include "CBatchCloseRequest.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "link/CComMsg.h"

#if NUBO_HAVE_X11 && __has_include(<xcb/xcb.h>)
#define NUBO_WATCH_X11_CLOSE 1
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include "app/CSystemLibrary.h"
#else
#define NUBO_WATCH_X11_CLOSE 0
#endif

namespace nubo {

namespace {

#if NUBO_WATCH_X11_CLOSE
// The window manager's close request: the client message WM_PROTOCOLS whose first word is this atom.
// libX11 is looked up only on an X11 display, where the platform has loaded it already.
unsigned long DeleteWindowAtom()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return 0;
    static decltype(&XInternAtom) internAtom = []() {
        decltype(&XInternAtom) function = nullptr;
        const CSystemLibrary library("libX11.so.6");
        return library.Resolve("XInternAtom", function) ? function : nullptr;
    }();
    return internAtom ? internAtom(display, "WM_DELETE_WINDOW", True) : 0;
}
#endif

} // namespace

CBatchCloseRequest::CBatchCloseRequest(QWidget *window) : QObject(window), m_pWindow(window)
{
#if NUBO_WATCH_X11_CLOSE
    m_nDeleteAtom = DeleteWindowAtom();
#endif
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(50);
    connect(m_pTimer, &QTimer::timeout, this, &CBatchCloseRequest::CloseWhenFree);
    if (m_nDeleteAtom != 0)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

CBatchCloseRequest::~CBatchCloseRequest()
{
    if (m_nDeleteAtom != 0)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CBatchCloseRequest::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Only a request that the toolkit would drop is taken: one that comes while a batch's command has
    // its progress window, or a question or message of the batch, over the window.
    if (eventType != "xcb_generic_event_t" || !m_pWindow || !CComMsg::AnyInUse() ||
        !QApplication::activeModalWidget() || !IsCloseRequest(message))
        return false;
    m_pTimer->start();
    return true;
}

bool CBatchCloseRequest::IsCloseRequest(const void *message) const
{
#if NUBO_WATCH_X11_CLOSE
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *client = static_cast<const xcb_client_message_event_t *>(message);
    return client->format == 32 && client->data.data32[0] == m_nDeleteAtom &&
           client->window == static_cast<xcb_window_t>(m_pWindow->winId());
#else
    static_cast<void>(message);
    return false;
#endif
}

void CBatchCloseRequest::CloseWhenFree()
{
    // The batch's command is over once its progress window is gone and nothing modal is open.
    if (CComMsg::AnyInUse() || QApplication::activeModalWidget())
        return;
    m_pTimer->stop();
    if (m_pWindow)
        m_pWindow->close();
}

} // namespace nubo
