#include "CComMsg.h"
#include "app/TableText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "app/CCommandTable.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "link/CBatchWorker.h"

namespace nubo {

CComMsg::CComMsg() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    CCommandTable::SetId(this, 134);
    setWindowTitle(TableText(IDS_COMM_CAPTION));
    // While a batch runs on its worker the window's event loop turns: being modal, this window is the
    // only one that takes input meanwhile.
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(TableText(IDS_COMM_TEXT), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    m_pPrinter = new QLabel(this);
    m_pPrinter->setAlignment(Qt::AlignCenter);
    m_pPrinter->hide();
    layout->addWidget(m_pPrinter);
    m_pBar = new QProgressBar(this);
    CCommandTable::SetId(m_pBar, kProgressId);
    m_pBar->setAccessibleName(TableText(IDS_COMM_CAPTION));
    m_pBar->setTextVisible(false);
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    layout->addWidget(m_pBar);
    setFixedSize(sizeHint().expandedTo(QSize(320, 110)));
}

namespace {
int g_nInUse = 0; // progress windows shown and not yet destroyed (window thread only)
} // namespace

CComMsg::~CComMsg()
{
    if (!m_bShown)
        return;
    --g_nInUse;
    GiveBackActivation();
}

void CComMsg::MarkInUse()
{
    if (!m_bShown)
        ++g_nInUse;
    m_bShown = true;
}

bool CComMsg::AnyInUse()
{
    return g_nInUse > 0;
}

void CComMsg::GiveBackActivation()
{
    // The desktop may have given a window behind the progress window the focus while the batch ran
    // (a click on it, a focus change); the toolkit passed that on to the modal window and left the
    // window it came to without it, so that window would then hold the desktop's focus without being
    // active. Once the batch is over the main window is made active again, as after any batch.
    if (QApplication::activeModalWidget() || QApplication::activeWindow())
        return;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *frame = qobject_cast<QMainWindow *>(top); frame && frame->isVisible()) {
            // Asking the desktop is not enough: the desktop's focus is already on the window, so it
            // announces no change.
            QApplication::setActiveWindow(frame);
            frame->activateWindow();
            return;
        }
    }
}

void CComMsg::SetPrinterText(const QString &text)
{
    m_pPrinter->setText(text);
    m_pPrinter->setVisible(!text.isEmpty());
    setFixedSize(sizeHint().expandedTo(QSize(320, 110)));
    if (isVisible())
        RepaintNow();
}

void CComMsg::ShowNow()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    MarkInUse();
    RepaintNow();
}

// The batch calls these from its worker: each runs on the window's thread, the worker waiting.

void CComMsg::SetRange(int n)
{
    CBatchWorker::OnWindowThread([this, n]() {
        m_pBar->setRange(0, qMax(0, n));
        m_pBar->setValue(0);
    });
}

int CComMsg::GetPos() const
{
    return CBatchWorker::OnWindowThread([this]() { return m_pBar->value(); });
}

void CComMsg::Step()
{
    CBatchWorker::OnWindowThread([this]() {
        RepaintNow();
        if (m_pBar->value() < m_pBar->maximum())
            m_pBar->setValue(m_pBar->value() + 1);
    });
}

void CComMsg::Hide()
{
    CBatchWorker::OnWindowThread([this]() { hide(); });
}

void CComMsg::Show()
{
    CBatchWorker::OnWindowThread([this]() {
        show();
        MarkInUse();
        RepaintNow();
    });
}

void CComMsg::keyPressEvent(QKeyEvent *event)
{
    // Enter and Escape would end a dialog; this one stays until its batch is over.
    event->accept();
}

void CComMsg::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void CComMsg::RepaintNow()
{
    if (isVisible())
        repaint();
}

} // namespace nubo
