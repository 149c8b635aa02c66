#pragma once

#include <QTextBrowser>

class QKeyEvent;

namespace nubo::setup {

// The read-only view of the licence agreement. Ctrl+C, Ctrl+V and Shift+Insert do nothing in it, it has
// no context menu, and Enter and Return are left to the dialog.
class CAgreementView : public QTextBrowser {
    Q_OBJECT

public:
    explicit CAgreementView(QWidget *pParent = nullptr);

    // True for the key combinations the view swallows.
    static bool IsSwallowed(const QKeyEvent &event);

protected:
    void keyPressEvent(QKeyEvent *pEvent) override;
};

} // namespace nubo::setup
