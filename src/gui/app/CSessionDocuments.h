#pragma once

// Which documents the panes held when the desktop session last saved itself, so that the session's
// restart of the program ("nubo -session ID") opens them again. Kept in the work folder, one small file
// per session id (a later save of the same session replaces it): the restart key it was saved under,
// then the left pane's path and the right pane's path, each on a line of its own (empty for none).

#include <QString>

#include <array>
#include <string>

namespace nubo {

class CSessionDocuments {
public:
    // The documents of the sessions of the program whose work folder is workFolder (no trailing '/').
    explicit CSessionDocuments(const std::string &workFolder);

    // Records the panes' documents (left, right; empty for none) under the session id and key of the
    // restart command. False when it cannot be written; what was there stays.
    bool Record(const QString &sessionId, const QString &sessionKey,
                const std::array<std::string, 2> &paths) const;
    // The documents recorded under that session id and key: left, right (empty for none, and both
    // empty when nothing was recorded for them).
    std::array<std::string, 2> Read(const QString &sessionId, const QString &sessionKey) const;

private:
    std::string FileOf(const QString &sessionId) const;

    std::string m_folder;
};

} // namespace nubo
