#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace nubo::setup {

// Splits a command line (such as a product record's uninstall command) into a program and its
// arguments, quoting as a POSIX shell does but expanding nothing: words are separated by blanks;
// '…' keeps everything literally; "…" keeps everything except that a backslash before ", \, $ or `
// stands for that character; outside quotes a backslash stands for the next character. Variables,
// "~", wildcards, ";", "|" and the like are ordinary characters.
// Returns nothing for an unterminated quote or a trailing lone backslash.
std::optional<QStringList> SplitCommandLine(const QString &strLine);

} // namespace nubo::setup
