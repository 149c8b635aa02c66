#include "CQtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstring>

namespace nubo {

namespace {

// Texts Qt shows in the program's windows for which its own Japanese translation has nothing.
struct MissingText {
    const char *context;
    const char *source;
    const char *japanese;
};

constexpr MissingText kMissingTexts[] = {
    // The type column of the file dialogs' detail view.
    {"QAbstractFileIconProvider", "Folder", "フォルダ"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "Unknown", "不明"},
    // The help window's page of search results (Qt's own translation files these texts under a context
    // this Qt no longer asks for).
    {"QResultWidget", "Search Results", "検索結果"},
    {"QResultWidget", "Your search did not match any documents.",
     "その語句はどのドキュメントにも見つかりません。"},
    {"QResultWidget", "(The reason for this might be that the documentation is still being indexed.)",
     "（ドキュメントの索引を作成中のため、見つからないことがあります。）"},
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
            return QString::fromUtf8(text.japanese);
    }
    return {};
}

} // namespace nubo
