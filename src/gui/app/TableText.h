#pragma once

// A text of the program's string table as a QString, for the windows.

#include <QString>

namespace nubo {

QString TableText(int id);

} // namespace nubo
