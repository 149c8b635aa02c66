#pragma once

// Gives the program's windows their icon without decoding its pictures before the main window is
// first painted. A window shown before the main window (a start-up message, the question about
// unsaved work) gets the icon as it shows; otherwise the icon is set right after the main window's
// first paint. Either way the icon becomes the application's, so every later window has it.

#include <QObject>

namespace nubo {

class CProgramIconSetter : public QObject {
public:
    // Watches the application's windows until the icon is set (the setter is the application's child).
    static void Install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CProgramIconSetter(QObject *parent);
    void SetIcon();

    bool m_bQueued = false;
};

} // namespace nubo
