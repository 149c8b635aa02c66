/*
 * Walks the line once, carrying along the quote state and a flag for an open word. Quoted and
 * unquoted pieces that touch are joined: a 'b c'"d" gives the two words a and b cd.
 */
#include "CommandLineSplitter.h"

namespace nubo::setup {

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

bool IsEscapableInDoubleQuotes(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char('`');
}

} // namespace

std::optional<QStringList> SplitCommandLine(const QString &strLine)
{
    enum class Quote { None, Single, Double };
    QStringList words;
    QString word;
    // Kept apart from word.isEmpty() so that '' still counts as a word: the quotes set the flag
    // although no character is added.
    bool bInWord = false;
    Quote quote = Quote::None;
    const qsizetype n = strLine.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = strLine[i];
        if (quote == Quote::Single) {
            if (c == QLatin1Char('\'')) {
                quote = Quote::None;
            } else {
                word += c;
            }
            continue;
        }
        if (quote == Quote::Double) {
            if (c == QLatin1Char('"')) {
                quote = Quote::None;
            } else if (c == QLatin1Char('\\') && i + 1 < n && IsEscapableInDoubleQuotes(strLine[i + 1])) {
                // Stepping over the escaped character keeps \" from closing the quote. Other pairs
                // stay whole: \n remains a backslash and an n.
                word += strLine[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (IsBlank(c)) {
            if (bInWord) {
                words.append(word);
                word.clear();
                bInWord = false;
            }
            continue;
        }
        bInWord = true;
        if (c == QLatin1Char('\'')) {
            quote = Quote::Single;
        } else if (c == QLatin1Char('"')) {
            quote = Quote::Double;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 == n) {
                return std::nullopt;
            }
            word += strLine[++i];
        } else {
            word += c;
        }
    }
    if (quote != Quote::None) {
        return std::nullopt;
    }
    // The last word may have no blank after it to close it.
    if (bInWord) {
        words.append(word);
    }
    return words;
}

} // namespace nubo::setup
