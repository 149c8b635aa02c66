#include "KeyboardLocks.h"

#include <QGuiApplication>

#if NUBO_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace nubo {

#if NUBO_HAVE_X11
namespace {

bool IndicatorOn(Display *display, const char *name)
{
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return false;
    Bool state = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr))
        return false;
    return state == True;
}

} // namespace
#endif

KeyboardLocks KeyboardLocks::Query()
{
    KeyboardLocks locks;
#if NUBO_HAVE_X11
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display *display = x11->display()) {
            locks.kana = IndicatorOn(display, "Kana");
            locks.caps = IndicatorOn(display, "Caps Lock");
            locks.num = IndicatorOn(display, "Num Lock");
            locks.scroll = IndicatorOn(display, "Scroll Lock");
        }
    }
#endif
    return locks;
}

} // namespace nubo
