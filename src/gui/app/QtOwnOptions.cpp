/*
 * Recognises the command-line options that Qt's application object consumes, so that a caller
 * walking the arguments can skip the right number of words. The lookup strips the dashes and any
 * "=value" part, then compares the bare name with two fixed tables, one for lone flags and one for
 * options with a value. It keeps no state and leaves the list unchanged.
 */
#include "QtOwnOptions.h"

#include <array>

namespace nubo {

namespace {

// Qt's options that take a value, given as the next word or after "=".
constexpr std::array<QLatin1StringView, 15> kWithValue = {QLatin1StringView("platform"),
                                                          QLatin1StringView("platformpluginpath"),
                                                          QLatin1StringView("platformtheme"),
                                                          QLatin1StringView("plugin"),
                                                          QLatin1StringView("qwindowgeometry"),
                                                          QLatin1StringView("qwindowicon"),
                                                          QLatin1StringView("qwindowtitle"),
                                                          QLatin1StringView("session"),
                                                          QLatin1StringView("display"),
                                                          QLatin1StringView("geometry"),
                                                          QLatin1StringView("style"),
                                                          QLatin1StringView("stylesheet"),
                                                          QLatin1StringView("name"),
                                                          QLatin1StringView("title"),
                                                          QLatin1StringView("icon")};
// Qt's options that stand alone.
constexpr std::array<QLatin1StringView, 6> kFlags = {
    QLatin1StringView("reverse"), QLatin1StringView("widgetcount"), QLatin1StringView("nograb"),
    QLatin1StringView("dograb"),  QLatin1StringView("sync"),        QLatin1StringView("qmljsdebugger")};

} // namespace

// The index i must lie inside the list. Names are compared whole and with case, so "-styles" and
// "-Style" both give 0.
int QtOwnOptionWords(const QStringList &arguments, qsizetype i)
{
    QString word = arguments[i];
    if (!word.startsWith(QLatin1Char('-')) || word == QLatin1String("--"))
        return 0;
    word.remove(0, word.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = word.indexOf(QLatin1Char('='));
    // Cutting at the first "=" turns "--style=fusion" into "style"; a flag written "-reverse=1" is
    // therefore still found.
    const QString name = equals < 0 ? word : word.left(equals);
    for (const QLatin1StringView flag : kFlags) {
        if (name == flag)
            return 1;
    }
    for (const QLatin1StringView option : kWithValue) {
        // "-style=fusion" is one word, "-style fusion" two. As the last argument "-style" counts
        // as 1, so the caller never steps past the end.
        if (name == option)
            return equals >= 0 || i + 1 >= arguments.size() ? 1 : 2;
    }
    return 0;
}

} // namespace nubo
