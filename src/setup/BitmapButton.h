#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QString>

namespace nubo::setup {

// A push button drawn entirely from pictures: a button named C shows the picture C + "U" when up,
// C + "D" when pressed, C + "F" when it has the focus and C + "X", when there is one, when disabled.
// It takes the size of its pictures.
class CBitmapButton : public QAbstractButton {
    Q_OBJECT

public:
    // strName is the button's picture name ("MAINT", "CANCEL" …); strAccessibleName what a screen reader
    // says for it.
    CBitmapButton(const QString &strName, const QString &strAccessibleName, QWidget *pParent = nullptr);

    QSize sizeHint() const override;

    // The picture the button shows in its present state.
    const QPixmap &CurrentPicture() const;

    bool HasDisabledPicture() const { return !m_disabled.isNull(); }

protected:
    void paintEvent(QPaintEvent *pEvent) override;

private:
    QPixmap m_up;
    QPixmap m_down;
    QPixmap m_focused;
    QPixmap m_disabled;
};

} // namespace nubo::setup
