#pragma once

// The read-only address box of a pane. While its pane is active it carries a red frame, and while it
// also has the keyboard focus its text is shown in the highlight colours.

#include <QLineEdit>

namespace nubo {

class CNUBOEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNUBOEdit(QWidget *parent = nullptr);

    void SetActive(bool active);
    bool IsActive() const { return m_bActive; }

    // Shows a path; the end of a long path (its file name) stays in view.
    void SetAddress(const QString &path);

signals:
    // The box got the keyboard focus (the view makes its pane the active one).
    void focusEntered();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void UpdateColours(bool focused);

    bool m_bActive = false;
};

} // namespace nubo
