#pragma once

// Japanese for everything Qt draws for the program: its file dialogs, message-box buttons, the edit
// fields' context menus and the help window's search. The program's interface is Japanese only, so
// these are installed whatever the locale says. Qt's own translations come from the system's
// translations folder; the few texts they lack are answered by this translator itself.

#include <QTranslator>

class QCoreApplication;

namespace nubo {

class CQtJapanese : public QTranslator {
    Q_OBJECT
public:
    explicit CQtJapanese(QObject *parent = nullptr);

    // Loads Qt's Japanese translations and installs them with an instance of this class, all owned
    // by app. Missing translation files are skipped: Qt then shows its English texts.
    static void Install(QCoreApplication *app);

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
};

} // namespace nubo
