#pragma once

#include "SetUpPrompter.h"

namespace nubo::setup {

// Asks the user: message boxes with Japanese button captions, and SetUp's dialogs.
class CWindowPrompter : public CSetUpPrompter {
public:
    int Ask(const QString &strText, PromptButtons buttons, PromptIcon icon) override;
    int ShowPage(int nTemplate) override;
};

} // namespace nubo::setup
