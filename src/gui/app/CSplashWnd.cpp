#include "CSplashWnd.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

#include "WindowPlacement.h"
#include "app/StringIds.h"
#include "app/TableText.h"
#include "controls/DevicePicture.h"

namespace nubo {

namespace {
bool g_bSplashEnabled = false;
CSplashWnd *g_pSplash = nullptr;
} // namespace

void CSplashWnd::EnableSplash(bool enable)
{
    g_bSplashEnabled = enable;
}

bool CSplashWnd::IsEnabled()
{
    return g_bSplashEnabled;
}

CSplashWnd *CSplashWnd::Current()
{
    return g_pSplash;
}

void CSplashWnd::ShowSplash(QWidget *parent)
{
    ShowSplash(parent, WindowPlacement::SystemPlacesWindows(QGuiApplication::platformName()));
}

void CSplashWnd::ShowSplash(QWidget *parent, bool insideMainWindow)
{
    if (!g_bSplashEnabled || g_pSplash)
        return;
    auto *splash = new CSplashWnd(parent, insideMainWindow && parent);
    if (splash->m_bitmap.isNull()) {
        delete splash;
        return;
    }
    g_pSplash = splash;
    splash->show();
    splash->raise();
    splash->repaint();
}

void CSplashWnd::HideSplash()
{
    if (!g_pSplash)
        return;
    CSplashWnd *splash = g_pSplash;
    g_pSplash = nullptr;
    QWidget *mainWindow = splash->m_pMainWindow;
    splash->hide();
    // A splash closed by a key stays (hidden) until that key is up, so that the rest of the press
    // does not reach the program either.
    if (splash->m_heldKeys.empty())
        splash->deleteLater();
    if (mainWindow)
        mainWindow->update();
}

bool CSplashWnd::FilterSplashInput(QEvent *event)
{
    if (!g_pSplash)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        g_pSplash->HoldKey(*static_cast<QKeyEvent *>(event));
        HideSplash();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        HideSplash();
        return true;
    default:
        return false;
    }
}

int CSplashWnd::KeyId(const QKeyEvent &event)
{
    // The scan code names the physical key alike when it goes down and up; the key code can differ
    // (a modifier released first changes the character). Without a scan code the key code serves.
    return event.nativeScanCode() != 0 ? static_cast<int>(event.nativeScanCode()) : -event.key();
}

void CSplashWnd::HoldKey(QKeyEvent &event)
{
    // Accepting the shortcut check keeps the key from every shortcut; the press itself is then
    // delivered to the focus widget, and swallowed there.
    event.accept();
    if (!event.isAutoRepeat())
        m_heldKeys.insert(KeyId(event));
}

bool CSplashWnd::SwallowHeldKeys(QEvent *event)
{
    if (m_heldKeys.empty())
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        // Keys added to the chord that closed the splash (the F of Alt+F) belong to it.
        HoldKey(*static_cast<QKeyEvent *>(event));
        return true;
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            m_heldKeys.erase(KeyId(*key));
        if (m_heldKeys.empty())
            deleteLater();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::ApplicationDeactivate:
        // The user has moved on, or the releases go to another program.
        m_heldKeys.clear();
        deleteLater();
        return false;
    default:
        return false;
    }
}

CSplashWnd::CSplashWnd(QWidget *parent, bool insideMainWindow)
    : QWidget(insideMainWindow ? parent->window() : parent,
              insideMainWindow ? Qt::Widget
                               : Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_pMainWindow(parent ? parent->window() : nullptr), m_bInside(insideMainWindow)
{
    setObjectName(QStringLiteral("CSplashWnd"));
    setAccessibleName(TableText(IDS_APP_TITLE));
    m_bitmap = LoadDevicePixmap(QStringLiteral(":/images/splash.png"), devicePixelRatio());
    setFixedSize(m_bitmap.deviceIndependentSize().toSize());
    setCursor(Qt::ArrowCursor);
    Centre();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, []() { HideSplash(); });
    m_timer.start(kShowMilliseconds);
    qApp->installEventFilter(this);
}

void CSplashWnd::Centre()
{
    if (!m_pMainWindow)
        return;
    const QPoint half(width() / 2, height() / 2);
    if (m_bInside)
        move(m_pMainWindow->rect().center() - half);
    else
        move(m_pMainWindow->frameGeometry().center() - half);
}

CSplashWnd::~CSplashWnd()
{
    qApp->removeEventFilter(this);
    if (g_pSplash == this)
        g_pSplash = nullptr;
}

bool CSplashWnd::eventFilter(QObject *watched, QEvent *event)
{
    // Inside the main window the splash stays in its middle when the window gets its size (a window
    // shown maximised gets it only once the window system has decided it).
    if (m_bInside && watched == m_pMainWindow && event->type() == QEvent::Resize)
        Centre();
    if (g_pSplash == this)
        return FilterSplashInput(event);
    return SwallowHeldKeys(event);
}

void CSplashWnd::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_bitmap);
}

} // namespace nubo
