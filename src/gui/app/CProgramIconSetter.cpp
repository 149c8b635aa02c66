#include "CProgramIconSetter.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include "ProgramIcon.h"

namespace nubo {

CProgramIconSetter::CProgramIconSetter(QObject *parent) : QObject(parent) {}

void CProgramIconSetter::Install()
{
    qApp->installEventFilter(new CProgramIconSetter(qApp));
}

bool CProgramIconSetter::eventFilter(QObject *watched, QEvent *event)
{
    if (m_bQueued || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::Show && widget->isWindow() && widget->windowType() != Qt::SplashScreen &&
        !qobject_cast<QMainWindow *>(widget)) {
        // Set while the window is not yet on the screen, so the desktop never shows it without the icon.
        SetIcon();
    } else if (event->type() == QEvent::Paint && qobject_cast<QMainWindow *>(widget->window())) {
        // Queued: it runs once this paint has reached the screen.
        m_bQueued = true;
        QTimer::singleShot(0, this, [this]() { SetIcon(); });
    }
    return false;
}

void CProgramIconSetter::SetIcon()
{
    qApp->removeEventFilter(this);
    m_bQueued = true;
    QApplication::setWindowIcon(ProgramIcon());
    deleteLater();
}

} // namespace nubo
