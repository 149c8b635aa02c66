#pragma once

// The picture shown over the main window for two seconds at start-up. The first key press or mouse
// button press while it is shown only removes it; that press does nothing else. A key press that
// removes it is swallowed up to its release, together with the keys pressed with it (Alt+F, Ctrl+S).
// It is a window of its own centred over the main window where the program places its windows (X11);
// where the window system places them (Wayland), a window of its own would go wherever that system
// puts it, so the splash is shown inside the main window instead, as its topmost content, centred.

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
    // The same, inside that window (true) or as a window of its own (false).
    static void ShowSplash(QWidget *parent, bool insideMainWindow);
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
    CSplashWnd(QWidget *parent, bool insideMainWindow);
    ~CSplashWnd() override;

    static int KeyId(const QKeyEvent &event);
    void HoldKey(QKeyEvent &event);
    // After the splash is gone: consumes the key events of the chord that removed it.
    bool SwallowHeldKeys(QEvent *event);
    // Centres the splash over the main window (inside it, in its own coordinates).
    void Centre();

    QPixmap m_bitmap;
    QTimer m_timer;
    QWidget *m_pMainWindow;
    bool m_bInside;           // shown inside the main window
    std::set<int> m_heldKeys; // keys of the closing chord that are still down
};

} // namespace nubo
