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
    UpdateColours();
}

void CNUBOEdit::SetActive(bool active)
{
    if (active == m_bActive)
        return;
    m_bActive = active;
    UpdateColours();
    repaint();
}

void CNUBOEdit::SetAddress(const QString &path)
{
    setText(path);
    setCursorPosition(static_cast<int>(path.size()));
}

void CNUBOEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    UpdateColours();
    emit focusEntered();
}

void CNUBOEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    UpdateColours();
}

void CNUBOEdit::UpdateColours()
{
    // Button-face background with button text; the highlight colours only while the pane is active
    // and the box has the focus.
    const QPalette app = QApplication::palette(this);
    QPalette pal = palette();
    const bool highlight = m_bActive && hasFocus();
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
