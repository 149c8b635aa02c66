/*
 * Reads the four lock states afresh from the X server at each Query, through two libX11 functions
 * found at run time. Query takes the display from Qt, Xlib supplies the functions, and IndicatorOn
 * turns an indicator's name into an atom and asks for its state. Without X11 support, a display or
 * either function, the locks keep their false defaults.
 */
#include "KeyboardLocks.h"

#include <QGuiApplication>

#if NUBO_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "app/CSystemLibrary.h"
#endif

namespace nubo {

#if NUBO_HAVE_X11
namespace {

// The two functions of libX11 used here. The library is looked up only on an X11 display, where the
// platform has loaded it already; elsewhere the program starts without it.
struct XlibIndicators {
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XkbGetNamedIndicator) getNamedIndicator = nullptr;
};

const XlibIndicators *Xlib()
{
    // The lookup runs once; a failure is kept as null too, so later calls do not retry it.
    static const XlibIndicators *const functions = []() -> const XlibIndicators * {
        static XlibIndicators loaded;
        const CSystemLibrary library("libX11.so.6");
        const bool complete = library.Resolve("XInternAtom", loaded.internAtom) &&
                              library.Resolve("XkbGetNamedIndicator", loaded.getNamedIndicator);
        return complete ? &loaded : nullptr;
    }();
    return functions;
}

bool IndicatorOn(const XlibIndicators &xlib, Display *display, const char *name)
{
    // True asks only for an existing atom: a name unknown to the server gives None and reads as
    // off.
    const Atom atom = xlib.internAtom(display, name, True);
    if (atom == None)
        return false;
    Bool state = False;
    if (!xlib.getNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr))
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
        Display *display = x11->display();
        if (const XlibIndicators *xlib = display ? Xlib() : nullptr) {
            locks.kana = IndicatorOn(*xlib, display, "Kana");
            locks.caps = IndicatorOn(*xlib, display, "Caps Lock");
            locks.num = IndicatorOn(*xlib, display, "Num Lock");
            locks.scroll = IndicatorOn(*xlib, display, "Scroll Lock");
        }
    }
#endif
    return locks;
}

} // namespace nubo
