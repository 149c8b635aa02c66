/*
 * Pushes the wait cursor on the application's override stack and pops it again, so instances can
 * nest.
 */
#include "CWaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace nubo {

CWaitCursor::CWaitCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::~CWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace nubo
