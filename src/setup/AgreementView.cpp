/*
 * Sets up a text browser for reading only and filters its keys before the base class sees them.
 */
#include "AgreementView.h"

#include <QKeyEvent>

namespace nubo::setup {

CAgreementView::CAgreementView(QWidget *pParent) : QTextBrowser(pParent)
{
    setReadOnly(true);
    setOpenLinks(false);
    setTabChangesFocus(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setUndoRedoEnabled(false);
}

bool CAgreementView::IsSwallowed(const QKeyEvent &event)
{
    // The keypad flag is masked out so that Shift with the keypad's Insert compares equal to plain
    // Shift.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int nKey = event.key();
    return (modifiers == Qt::ControlModifier && (nKey == Qt::Key_C || nKey == Qt::Key_V)) ||
           (modifiers == Qt::ShiftModifier && nKey == Qt::Key_Insert);
}

void CAgreementView::keyPressEvent(QKeyEvent *pEvent)
{
    if (IsSwallowed(*pEvent)) {
        pEvent->accept();
        return;
    }
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        // Qt passes an ignored key event on to the parent widget, which is how Enter leaves the
        // view.
        pEvent->ignore();
        return;
    }
    QTextBrowser::keyPressEvent(pEvent);
}

} // namespace nubo::setup
