#pragma once

// The prompter of the running program: a modal message box over the main window, titled with the
// program's name, with the button captions はい, いいえ, OK and ｷｬﾝｾﾙ.

#include <QPointer>
#include <QWidget>

#include "Prompter.h"

namespace nubo {

class QtPrompter : public Prompter {
public:
    int Ask(const std::string &text, PromptButtons buttons, PromptIcon icon) override;

    // The window the boxes are centred on; the active window when none is set.
    void SetParentWindow(QWidget *parent) { m_parent = parent; }

private:
    QPointer<QWidget> m_parent;
};

} // namespace nubo
