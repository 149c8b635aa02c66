#include "CQtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstring>

#include "app/StringIds.h"
#include "app/TableText.h"

namespace nubo {

namespace {

// Texts Qt shows in the program's windows for which its own Japanese translation has nothing.
struct MissingText {
    const char *context;
    const char *source;
    int textId; // the Japanese text
};

constexpr MissingText kMissingTexts[] = {
    // The type column of the file dialogs' detail view.
    {"QAbstractFileIconProvider", "Folder", IDS_QT_FOLDER},
    {"QAbstractFileIconProvider", "Drive", IDS_QT_DRIVE},
    {"QAbstractFileIconProvider", "Unknown", IDS_QT_UNKNOWN},
    // The help window's page of search results (Qt's own translation files these texts under a context
    // this Qt no longer asks for).
    {"QResultWidget", "Search Results", IDS_QT_SEARCH_RESULTS},
    {"QResultWidget", "Your search did not match any documents.", IDS_QT_SEARCH_NO_MATCH},
    {"QResultWidget", "(The reason for this might be that the documentation is still being indexed.)",
     IDS_QT_SEARCH_INDEXING},
};

} // namespace

CQtJapanese::CQtJapanese(QObject *parent) : QTranslator(parent) {}

void CQtJapanese::Install(QCoreApplication *app)
{
    // Dates, sizes and file type names in the file dialogs follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_ja", "qt_help_ja"}) {
        auto *translator = new QTranslator(app);
        if (translator->load(QLatin1String(name), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    // Installed last, so asked first; it answers only for its own few texts.
    QCoreApplication::installTranslator(new CQtJapanese(app));
}

QString CQtJapanese::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText)
        return {};
    for (const MissingText &text : kMissingTexts) {
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, sourceText) == 0)
            return TableText(text.textId);
    }
    return {};
}

} // namespace nubo
