/*
 * Gives the setup dialogs their common look and keyboard handling. The constructor loads the
 * background picture and derives the margin colour from it, and paintEvent uses both. Enter goes
 * to the derived dialog's OnEnter, while Escape and closing the window end with IDCANCEL.
 */
#include "SetUpDialog.h"

#include "SetUpIds.h"
#include "SetUpStrings.h"

#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>

namespace nubo::setup {

namespace {

constexpr int kBaseUnitX = 7;
constexpr int kBaseUnitY = 13;

// a × b / c rounded half away from zero, as dialog units have always been converted.
int MulDiv(int a, int b, int c)
{
    // The product is widened so that it cannot overflow an int. Adding half the divisor before the
    // truncating division rounds: 10 × 7 / 4 gives 72 / 4 = 18, and -10 gives -18.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

QIcon SetUpIcon()
{
    QIcon icon;
    for (const int nSize : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/setup/icon128_%1.png").arg(nSize), QSize(nSize, nSize));
    }
    return icon;
}

} // namespace

CSetUpDialog::CSetUpDialog(int nTemplate, const QString &strBackground, QWidget *pParent)
    : QDialog(pParent), m_nTemplate(nTemplate),
      m_background(QStringLiteral(":/setup/%1.png").arg(strBackground))
{
    setObjectName(QStringLiteral("dialog%1").arg(nTemplate));
    setWindowTitle(CSetUpStrings::Load(IDS_CAPTION));
    setWindowIcon(SetUpIcon());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    font.setPointSize(10);
    setFont(font);
    const QImage picture = m_background.toImage();
    // The bottom right pixel continues the picture into a larger dialog. A picture that failed to
    // load has no pixels, so the window colour is used.
    m_margin = picture.isNull() ? palette().color(QPalette::Window)
                                : picture.pixelColor(picture.width() - 1, picture.height() - 1);
}

QRect CSetUpDialog::MapDialogRect(const QRect &units)
{
    // Horizontal units are quarters of the base width, vertical ones eighths of the base height:
    // (10, 10) maps to (18, 16).
    return QRect(MulDiv(units.x(), kBaseUnitX, 4), MulDiv(units.y(), kBaseUnitY, 8),
                 MulDiv(units.width(), kBaseUnitX, 4), MulDiv(units.height(), kBaseUnitY, 8));
}

void CSetUpDialog::reject()
{
    // QDialog's own reject would end with 0, which is not one of SetUp's results.
    done(IDCANCEL);
}

void CSetUpDialog::keyPressEvent(QKeyEvent *pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Handled before QDialog sees the key, since it would click a default button instead.
        OnEnter(focusWidget());
        break;
    case Qt::Key_Escape:
        done(IDCANCEL);
        break;
    case Qt::Key_F1:
        // Help is not offered in the installer.
        break;
    default:
        QDialog::keyPressEvent(pEvent);
        return;
    }
    pEvent->accept();
}

void CSetUpDialog::paintEvent(QPaintEvent * /*pEvent*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_margin);
    painter.drawPixmap(0, 0, m_background);
}

} // namespace nubo::setup
