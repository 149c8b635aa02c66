/*
 * Draws a button from pictures loaded once at construction; painting picks one by the button's
 * state.
 */
#include "BitmapButton.h"

#include <QPainter>

namespace nubo::setup {

namespace {

QPixmap LoadPicture(const QString &strName, QChar state)
{
    // AGREE with U gives :/setup/AGREEU.png. A picture that cannot be loaded yields a null pixmap,
    // which CurrentPicture passes over.
    return QPixmap(QStringLiteral(":/setup/%1%2.png").arg(strName, state));
}

} // namespace

CBitmapButton::CBitmapButton(const QString &strName, const QString &strAccessibleName, QWidget *pParent)
    : QAbstractButton(pParent), m_up(LoadPicture(strName, QLatin1Char('U'))),
      m_down(LoadPicture(strName, QLatin1Char('D'))), m_focused(LoadPicture(strName, QLatin1Char('F'))),
      m_disabled(LoadPicture(strName, QLatin1Char('X')))
{
    setObjectName(strName);
    setAccessibleName(strAccessibleName);
    setText(strAccessibleName);
    setFocusPolicy(Qt::StrongFocus);
    // The up picture sets the size for every state, since painting does not scale the others.
    setFixedSize(m_up.size());
}

QSize CBitmapButton::sizeHint() const
{
    return m_up.size();
}

const QPixmap &CBitmapButton::CurrentPicture() const
{
    // The order decides when states overlap: disabled wins over the rest, and a button both
    // pressed and focused shows the down picture.
    if (!isEnabled()) {
        return m_disabled.isNull() ? m_up : m_disabled;
    }
    if (isDown() && !m_down.isNull()) {
        return m_down;
    }
    if (hasFocus() && !m_focused.isNull()) {
        return m_focused;
    }
    return m_up;
}

void CBitmapButton::paintEvent(QPaintEvent * /*pEvent*/)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, CurrentPicture());
}

} // namespace nubo::setup
