#pragma once

#include <QString>

namespace nubo::setup {

enum class PromptButtons { Ok, OkCancel };
enum class PromptIcon { Information, Warning, Question };

// Every question SetUp asks goes through here: message boxes and its three dialogs. The program
// shows real windows; tests answer from a script and record what was asked.
class CSetUpPrompter {
public:
    virtual ~CSetUpPrompter() = default;

    // Shows a message; returns IDOK or IDCANCEL.
    virtual int Ask(const QString &strText, PromptButtons buttons, PromptIcon icon) = 0;

    // Shows dialog 133, 134 or 145 modally; returns its result (ID_GO_TO_AGREEMENT, ID_REMOVE, IDOK or
    // IDCANCEL).
    virtual int ShowPage(int nTemplate) = 0;
};

} // namespace nubo::setup
