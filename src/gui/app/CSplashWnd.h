#pragma once

// The picture shown over the main window for two seconds at start-up. The first key press or mouse
// button press while it is shown only removes it; that press does nothing else. A key press that
// removes it is swallowed up to its release, together with the keys pressed with it (Alt+F, Ctrl+S).

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <set>

class QKeyEvent;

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
    // Removes the splash now.
    static void HideSplash();
    // The splash shown now, or nullptr.
    static CSplashWnd *Current();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CSplashWnd(QWidget *parent);
    ~CSplashWnd() override;

    static int KeyId(const QKeyEvent &event);
    void HoldKey(QKeyEvent &event);
    // After the splash is gone: consumes the key events of the chord that removed it.
    bool SwallowHeldKeys(QEvent *event);

    QPixmap m_bitmap;
    QTimer m_timer;
    QWidget *m_pMainWindow;
    std::set<int> m_heldKeys; // keys of the closing chord that are still down
};

} // namespace nubo
