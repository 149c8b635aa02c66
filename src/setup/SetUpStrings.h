#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace nubo::setup {

// SetUp's own texts by id, read from the table built into the program (setup.tsv: "id<TAB>text" per
// line, '#' starts a comment line, "\n", "\t" and "\\" stand for a line break, a tab and a backslash).
class CSetUpStrings {
public:
    // The text of an id; an empty text when the id is unknown.
    static QString Load(int nId);

    // Reads a table in the format above. Lines that do not start with a number and a tab are skipped.
    static QHash<int, QString> Parse(const QByteArray &data);
};

} // namespace nubo::setup
