#pragma once

// The command-line options that Qt's application object takes for itself (-platform NAME, -style=NAME,
// -reverse …, with one dash or two). The program reads its own options before that object exists, so it
// steps over these and leaves them to Qt.

#include <QStringList>

namespace nubo {

// How many words the Qt option at arguments[i] takes (1 or 2), or 0 when it is not one of Qt's.
int QtOwnOptionWords(const QStringList &arguments, qsizetype i);

} // namespace nubo
