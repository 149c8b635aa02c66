#pragma once

// The program's icon for its windows.

#include <QIcon>

namespace nubo {

// Every size the program's icon is drawn in (16 to 256 pixels), so the desktop takes the size it shows
// instead of scaling one picture.
QIcon ProgramIcon();

} // namespace nubo
