/*
 * Keeps the list in numbered profile keys and passes each added document on to the desktop's list
 * too. Add and Remove read the whole list through Entries, change it in memory and write it back
 * through Store, which enforces its length. The class itself caches nothing between calls.
 */
#include "CRecentFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Profile.h"
#include "app/RecentlyUsedList.h"
#include "app/UserFolders.h"

namespace nubo {

namespace {

constexpr char kSection[] = "Recent File List";
constexpr char kMimeType[] = "application/x-nubo-zvd";

QString Key(int n)
{
    return QStringLiteral("%1/File%2").arg(QLatin1String(kSection)).arg(n);
}

// The desktop's list; a list that cannot be written or does not read as one is not the document's
// concern, so nothing is reported.
void RecordOnDesktop(const QString &path)
{
    const std::string folder = DataHomeFolder();
    if (folder.empty() || !EnsureFolderPath(folder))
        return;
    RecentlyUsedList::Entry entry;
    entry.path = QFile::encodeName(path).toStdString();
    entry.mimeType = kMimeType;
    entry.appName = "NUBO";
    entry.exec = "nubo %f"; // the program takes file names, as its desktop entry says
    entry.time = QDateTime::currentSecsSinceEpoch();
    RecentlyUsedList::Record(folder + "/recently-used.xbel", entry);
}

} // namespace

QStringList CRecentFiles::Entries()
{
    const auto profile = OpenProfile();
    QStringList entries;
    for (int n = 1; n <= kSize; ++n) {
        const QString path = profile->value(Key(n)).toString();
        // Empty slots and repeats are skipped, so File1=a, File2 empty, File3=a, File4=b reads as
        // a, b.
        if (!path.isEmpty() && !entries.contains(path))
            entries.append(path);
    }
    return entries;
}

void CRecentFiles::Add(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList entries = Entries();
    // Removing before prepending moves a listed document to the front: a, b, c with c added
    // becomes c, a, b.
    entries.removeAll(absolute);
    entries.prepend(absolute);
    Store(entries);
    RecordOnDesktop(absolute);
}

void CRecentFiles::Remove(const QString &path)
{
    QStringList entries = Entries();
    entries.removeAll(path);
    Store(entries);
}

void CRecentFiles::Store(const QStringList &entries)
{
    const auto profile = OpenProfile();
    // Every slot is visited: a sixth entry is dropped, and with two entries File3 to File5 are
    // removed so no old path lingers.
    for (int n = 1; n <= kSize; ++n) {
        if (n <= entries.size())
            profile->setValue(Key(n), entries[n - 1]);
        else
            profile->remove(Key(n));
    }
}

} // namespace nubo
