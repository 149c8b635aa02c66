#pragma once

// The help of nubo-tool: its --help text, its manual page nubo-tool(1) and its bash completion.

#include "HelpPage.h"

namespace nubo {

const HelpPage &ToolHelpPage();

} // namespace nubo
