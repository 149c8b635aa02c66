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
    int AskThree(const std::string &text, const std::array<std::string, 3> &captions,
                 PromptIcon icon) override;

    // The window the boxes are centred on; the active window when none is set.
    void SetParentWindow(QWidget *parent) { m_parent = parent; }

private:
    struct Choice {
        int button; // a QMessageBox::StandardButton
        const char *caption;
        int answer;
    };
    // Shows the box with these buttons, the first the default and the last the one of Escape.
    int Show(const std::string &text, const Choice *choices, size_t count, int escapeAnswer, PromptIcon icon);

    QPointer<QWidget> m_parent;
};

} // namespace nubo
