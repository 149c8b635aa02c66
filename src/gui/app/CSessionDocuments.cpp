/*
 * Stores and reads back one small text file per desktop session, named by the session id. FileOf
 * answers an empty string for an id it refuses, which makes Record return false and Read return
 * two empty paths. Record and Read must agree on the line order.
 */
#include "CSessionDocuments.h"

#include <fstream>
#include <sys/stat.h>

#include "model/CReplacementFile.h"

namespace nubo {

namespace {

// A session id becomes a file name only of letters, digits, "." and "-".
bool IsNameSafe(const QString &id)
{
    // Refusing a leading dot rules out "." and "..", which name folders.
    if (id.isEmpty() || id.startsWith(QLatin1Char('.')))
        return false;
    // isLetterOrNumber also accepts non-ASCII letters, hence the 0x80 bound; a '/' fails, so the
    // name stays inside the session folder.
    for (const QChar c : id)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('_'))
            return false;
    return true;
}

} // namespace

CSessionDocuments::CSessionDocuments(const std::string &workFolder) : m_folder(workFolder + "/session/") {}

std::string CSessionDocuments::FileOf(const QString &sessionId) const
{
    return IsNameSafe(sessionId) ? m_folder + sessionId.toStdString() : std::string();
}

bool CSessionDocuments::Record(const QString &sessionId, const QString &sessionKey,
                               const std::array<std::string, 2> &paths) const
{
    const std::string file = FileOf(sessionId);
    if (file.empty())
        return false;
    ::mkdir(m_folder.c_str(), 0700);
    CReplacementFile replacement;
    if (!replacement.Create(file))
        return false;
    {
        // The stream lives in its own block so that it is closed before Commit.
        std::ofstream out(replacement.Path(), std::ios::binary | std::ios::trunc);
        out << sessionKey.toStdString() << '\n';
        // A path that would break the lines is left out: that pane is simply not reopened.
        for (const std::string &path : paths)
            out << (path.find('\n') == std::string::npos ? path : std::string()) << '\n';
        // A buffered write may fail only at the flush; returning here leaves Commit uncalled.
        if (!out.flush())
            return false;
    }
    return replacement.Commit();
}

std::array<std::string, 2> CSessionDocuments::Read(const QString &sessionId, const QString &sessionKey) const
{
    std::array<std::string, 2> paths;
    const std::string file = FileOf(sessionId);
    if (file.empty())
        return paths;
    std::ifstream in(file, std::ios::binary);
    std::string key;
    if (!std::getline(in, key) || key != sessionKey.toStdString())
        return paths;
    // A file that ends early gives empty paths for the lines it lacks.
    for (std::string &path : paths)
        if (!std::getline(in, path))
            path.clear();
    return paths;
}

} // namespace nubo
