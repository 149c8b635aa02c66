#include "CNUBOEdit.h"

#include <QApplication>
#include <QPainter>

namespace nubo {

namespace {
constexpr int kEdgeWidth = 2;
}

CNUBOEdit::CNUBOEdit(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    UpdateColours(false);
}

void CNUBOEdit::SetActive(bool active)
{
    if (active == m_bActive)
        return;
    m_bActive = active;
    UpdateColours(hasFocus());
    repaint();
}

void CNUBOEdit::SetAddress(const QString &path)
{
    setText(path);
    setCursorPosition(static_cast<int>(path.size()));
}

bool CNUBOEdit::event(QEvent *event)
{
    // The window's keys (copy, paste, delete, select all …) act on the panes even while the address
    // box has the focus; the box never claims them for itself.
    if (event->type() == QEvent::ShortcutOverride) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void CNUBOEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    UpdateColours(true);
    emit focusEntered();
}

void CNUBOEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    UpdateColours(false);
}

void CNUBOEdit::UpdateColours(bool focused)
{
    // Button-face background with button text; the highlight colours only while the pane is active
    // and the box has the focus.
    const QPalette app = QApplication::palette(this);
    QPalette pal = palette();
    const bool highlight = m_bActive && focused;
    const QColor base = highlight ? app.color(QPalette::Highlight) : app.color(QPalette::Button);
    const QColor text = highlight ? app.color(QPalette::HighlightedText) : app.color(QPalette::ButtonText);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, base);
        pal.setColor(group, QPalette::Text, text);
    }
    setPalette(pal);
}

void CNUBOEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!m_bActive)
        return;
    QPainter painter(this);
    QPen pen(QColor(255, 0, 0));
    pen.setWidth(kEdgeWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(kEdgeWidth / 2.0, kEdgeWidth / 2.0, -kEdgeWidth / 2.0,
                                             -kEdgeWidth / 2.0));
}

} // namespace nubo
