#pragma once

// The help of the program nubo: its --help text and its manual page nubo(1).

#include "HelpPage.h"

namespace nubo {

const HelpPage &NuboHelpPage();

} // namespace nubo
