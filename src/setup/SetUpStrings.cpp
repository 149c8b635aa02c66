/*
 * Turns an embedded tab-separated resource into a lookup from number to text. The first Load
 * builds the table once by passing the whole resource through Parse, which unescapes each text;
 * later calls only look up.
 */
#include "SetUpStrings.h"

#include <QFile>
#include <QList>

namespace nubo::setup {

namespace {

QString Unescape(const QByteArray &raw)
{
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // A backslash in the last position has nothing to escape and is kept; the test also keeps
        // raw[i + 1] in range.
        if (c != '\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const char next = raw[i + 1];
        if (next == 'n') {
            out += '\n';
        } else if (next == 't') {
            out += '\t';
        } else if (next == '\\') {
            out += '\\';
        } else {
            // An unknown escape keeps its backslash, and the next byte gets its own turn: "\q"
            // stays "\q".
            out += c;
            continue;
        }
        ++i;
    }
    return QString::fromUtf8(out);
}

const QHash<int, QString> &Table()
{
    // A resource that cannot be opened leaves the table empty for the whole run, so each Load then
    // gives an empty text.
    static const QHash<int, QString> table = [] {
        QFile file(QStringLiteral(":/setup/setup.tsv"));
        if (!file.open(QIODevice::ReadOnly)) {
            return QHash<int, QString>();
        }
        return CSetUpStrings::Parse(file.readAll());
    }();
    return table;
}

} // namespace

QString CSetUpStrings::Load(int nId)
{
    return Table().value(nId);
}

QHash<int, QString> CSetUpStrings::Parse(const QByteArray &data)
{
    QHash<int, QString> table;
    const QList<QByteArray> lines = data.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        // "id<TAB>IDS_NAME<TAB>text": the name is for the program's code, SetUp reads the id.
        const qsizetype tab = line.indexOf('\t');
        // The test tab <= 0 covers both a line without a tab and an empty id. "5<TAB>IDS_X<TAB>Hi"
        // gives tab 1 and nameEnd 7.
        const qsizetype nameEnd = tab <= 0 ? -1 : line.indexOf('\t', tab + 1);
        if (line.startsWith('#') || nameEnd < 0) {
            continue;
        }
        bool bNumber = false;
        const int nId = line.left(tab).toInt(&bNumber);
        if (bNumber) {
            // Further tabs stay part of the text, and a later line with the same id replaces the
            // earlier one.
            table.insert(nId, Unescape(line.mid(nameEnd + 1)));
        }
    }
    return table;
}

} // namespace nubo::setup
