#pragma once

// The documents opened or saved lately: the profile's list of five ("Recent File List", "File1" the
// newest), shown in the file menu, and the desktop's recently used list, which other programs show.

#include <QString>
#include <QStringList>

namespace nubo {

class CRecentFiles {
public:
    static constexpr int kSize = 5;

    // The profile's list, newest first.
    static QStringList Entries();
    // Puts the document first in the profile's list (once) and records it in the desktop's list.
    static void Add(const QString &path);
    // Takes the document off the profile's list.
    static void Remove(const QString &path);

private:
    static void Store(const QStringList &entries);
};

} // namespace nubo
