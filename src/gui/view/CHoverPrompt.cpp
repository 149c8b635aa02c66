#include "CHoverPrompt.h"

#include <QApplication>
#include <QCursor>

#include "app/CCommandTable.h"
#include "controls/CNUBOButton.h"
#include "view/CNUBOView.h"
#include "view/FormTemplate.h"

namespace nubo {

QWidget *CHoverPrompt::UpdateHover()
{
    const QPoint cursor = QCursor::pos();
    QWidget *chosen = nullptr;
    CNUBOButton *old = nullptr;
    for (int id : FormHoverButtons()) {
        CNUBOButton *button = m_view.Button(id);
        if (!button || !button->isVisible())
            continue;
        const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (global.contains(cursor))
            chosen = button;
        if (button->IsHot())
            old = button;
    }
    if (!chosen)
        chosen = QApplication::focusWidget();
    if (chosen != old) {
        if (auto *button = qobject_cast<CNUBOButton *>(chosen);
            button && m_view.Control(CCommandTable::IdOf(button)))
            button->SetHot(true);
        if (old)
            old->SetHot(false);
    }
    return chosen;
}

void CHoverPrompt::ShowDragStatus(const QString &text)
{
    m_bDragStatus = !text.isEmpty();
    m_view.ShowStatusText(text);
}

void CHoverPrompt::UpdateStatusPrompt()
{
    // The events of a drag's way over the window (enter, leave, hover) would put the hover prompt over
    // what the drag would do.
    if (m_bDragStatus)
        return;
    const int id = CCommandTable::IdOf(UpdateHover());
    // No prompt: the idle prompt again.
    m_view.ShowStatusText(id ? PromptText(id) : QString());
}

} // namespace nubo
