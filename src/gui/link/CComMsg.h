#pragma once

// The progress window of a printer batch ("データ転送中です"). It has no owner window and is
// application-modal: while a batch works on its worker thread (link/CBatchWorker.h) the window's event
// loop turns, and this window (or a question over it) is the only one that takes input. Its progress
// calls may come from the worker; they run on the window's thread. Enter and Escape do not close it:
// only the command that opened it does.

#include <QDialog>

#include "link/LinkProgress.h"

class QLabel;
class QProgressBar;

namespace nubo {

class CComMsg : public QDialog, public LinkProgress {
    Q_OBJECT
public:
    static constexpr int kProgressId = 1078;

    CComMsg();
    ~CComMsg() override;

    // Shows the window centred on the screen and paints it at once.
    void ShowNow();
    // True while a progress window has been shown and its command has not ended yet (the window
    // lives as long as its command), the moments it is hidden for a message included.
    static bool AnyInUse();

    void SetRange(int n) override;
    int GetPos() const override;
    void Step() override;
    void Hide() override;
    void Show() override;

    QProgressBar *ProgressBar() const { return m_pBar; }
    // Names the printer the batch talks to (a write to several printers); empty hides the line.
    void SetPrinterText(const QString &text);

public slots:
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void RepaintNow();
    void MarkInUse();
    void GiveBackActivation();

    QProgressBar *m_pBar = nullptr;
    QLabel *m_pPrinter = nullptr;
    bool m_bShown = false;
};

} // namespace nubo
