#pragma once

// The hot look and the status prompt of the main form: the button under the pointer (else the focused
// control) gets the hot look, and the status bar shows the prompt of that control. While a drag over
// the panes shows what it would do, the pointer's hover prompts leave that text standing.

#include <QString>
#include <QWidget>

namespace nubo {

class CNUBOView;

class CHoverPrompt {
public:
    explicit CHoverPrompt(CNUBOView &view) : m_view(view) {}

    // The hover update; returns the chosen control.
    QWidget *UpdateHover();
    // The hover update, then the status prompt of the chosen control.
    void UpdateStatusPrompt();
    // What a drag over the panes would do, until it is over (empty text).
    void ShowDragStatus(const QString &text);

private:
    CNUBOView &m_view;
    bool m_bDragStatus = false;
};

} // namespace nubo
