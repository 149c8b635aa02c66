#pragma once

// The picture shown over the main window for two seconds at start-up. The first key press or mouse
// button press while it is shown only removes it; that press does nothing else.

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace nubo {

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 2000;

    // Allows or forbids the splash; forbidden until start-up allows it.
    static void EnableSplash(bool enable);
    static bool IsEnabled();
    // Shows the splash over parent's window, once; nothing when forbidden or already shown.
    static void ShowSplash(QWidget *parent);
    // Offers an event to the splash: a key or button press removes it and is consumed.
    static bool FilterSplashInput(QEvent *event);
    static void HideSplash();
    // The splash shown now, or nullptr.
    static CSplashWnd *Current();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CSplashWnd(QWidget *parent);
    ~CSplashWnd() override;

    QPixmap m_bitmap;
    QTimer m_timer;
    QWidget *m_pMainWindow;
};

} // namespace nubo
