#pragma once

// Bringing a window forward on behalf of a later start. On Wayland a program may take the front only
// with an activation token the desktop handed out for that (to the program started from a launcher,
// in its environment); the running copy brings its window forward with the token of the start that
// asked it to. Qt's Wayland plugin takes the token from the environment when a window asks to be
// activated.

#include <QByteArray>

#include <functional>

namespace nubo {

// The environment variable in which the desktop hands a started program its activation token.
inline constexpr char kActivationTokenVariable[] = "XDG_ACTIVATION_TOKEN";

// Runs activate (which raises and activates the window) with token in the environment, where the
// window system's activation finds it; without a token activate runs as it is. The token serves
// once: afterwards it is gone from the environment, so that no program started later inherits it.
void ActivateWithToken(const QByteArray &token, const std::function<void()> &activate);

} // namespace nubo
