#pragma once

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <QSize>

namespace nubo::setup {

// What SetUp's three dialogs share: the caption, the icon, the dialog font, a background picture that
// fills the dialog, Escape and closing the window as cancel, Enter decided by the dialog, and F1 doing
// nothing.
class CSetUpDialog : public QDialog {
    Q_OBJECT

public:
    // Size of the background pictures, and the client size of dialogs 133 and 134.
    static constexpr QSize kPictureSize{581, 327};

    // Dialog units of a template in pixels, with the base units of the dialog font (ＭＳ Ｐゴシック
    // 10 point at 96 dpi: 7 × 13 pixels), rounded as the dialog templates always were.
    static QRect MapDialogRect(const QRect &units);

    // The dialog template's number (133, 134 or 145).
    int Template() const { return m_nTemplate; }

public slots:
    void reject() override;

protected:
    CSetUpDialog(int nTemplate, const QString &strBackground, QWidget *pParent);

    // Enter or Return was pressed while pFocus had the focus; the dialog ends as its rules say.
    virtual void OnEnter(QWidget *pFocus) = 0;

    void keyPressEvent(QKeyEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

private:
    int m_nTemplate;
    QPixmap m_background;
    QColor m_margin; // fills what the picture does not cover
};

} // namespace nubo::setup
