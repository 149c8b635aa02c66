#pragma once

// The states of the keyboard's lock keys for the status bar's indicator panes. Known on an X11
// display (from the keyboard's indicators); elsewhere every lock reads as off.

namespace nubo {

struct KeyboardLocks {
    bool kana = false;
    bool caps = false;
    bool num = false;
    bool scroll = false;

    static KeyboardLocks Query();
};

} // namespace nubo
