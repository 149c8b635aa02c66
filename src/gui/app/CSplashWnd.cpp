#include "CSplashWnd.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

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
    if (!g_bSplashEnabled || g_pSplash)
        return;
    auto *splash = new CSplashWnd(parent);
    if (splash->m_bitmap.isNull()) {
        delete splash;
        return;
    }
    g_pSplash = splash;
    splash->show();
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

CSplashWnd::CSplashWnd(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_pMainWindow(parent ? parent->window() : nullptr)
{
    setObjectName(QStringLiteral("CSplashWnd"));
    setAccessibleName(QStringLiteral("DATAﾒﾓﾘｰｼｽﾃﾑ NUBO"));
    m_bitmap = QPixmap(QStringLiteral(":/images/splash.png"));
    setFixedSize(m_bitmap.size());
    setCursor(Qt::ArrowCursor);
    // Centred over the main window.
    if (m_pMainWindow) {
        const QRect frame = m_pMainWindow->frameGeometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, []() { HideSplash(); });
    m_timer.start(kShowMilliseconds);
    qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd()
{
    qApp->removeEventFilter(this);
    if (g_pSplash == this)
        g_pSplash = nullptr;
}

bool CSplashWnd::eventFilter(QObject *, QEvent *event)
{
    return g_pSplash == this && FilterSplashInput(event);
}

void CSplashWnd::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_bitmap);
}

} // namespace nubo
