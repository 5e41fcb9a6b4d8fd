/*
 * Reads the Caps Lock and Num Lock indicators through the X keyboard extension on Qt's display.
 * The constructor checks the extension, looks up both indicators by name and subscribes to
 * indicator changes. Read then queries the server, and IsKeyboardEvent spots the extension's
 * events so the caller knows when to read again. When built without the extension, every method
 * reports nothing.
 */
#include "app/XkbLockState.h"

#include <QGuiApplication>

#if VELQUIST_HAVE_XKB
#include <xcb/xcb.h>
// Xlib last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

XkbLockState::XkbLockState()
{
#if VELQUIST_HAVE_XKB
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // On success m_eventBase receives the extension's event code, which IsKeyboardEvent compares
    // against.
    if (!XkbQueryExtension(display, &opcode, &m_eventBase, &errorBase, &major, &minor))
        return;
    m_display = display;
    // The indicators by their standard names: their bit numbers differ between keymaps.
    m_capsAtom = XInternAtom(display, "Caps Lock", False);
    m_numAtom = XInternAtom(display, "Num Lock", False);
    XkbSelectEvents(display, XkbUseCoreKbd, XkbIndicatorStateNotifyMask, XkbIndicatorStateNotifyMask);
    XFlush(display);
    // Available only when both named indicators could be read once.
    m_available = Read().has_value();
#endif
}

std::optional<XkbLockState::State> XkbLockState::Read() const
{
#if VELQUIST_HAVE_XKB
    if (!m_display)
        return std::nullopt;
    auto* display = static_cast<Display*>(m_display);
    int ndx = 0;
    Bool caps = False, num = False;
    if (!XkbGetNamedIndicator(display, m_capsAtom, &ndx, &caps, nullptr, nullptr) ||
        !XkbGetNamedIndicator(display, m_numAtom, &ndx, &num, nullptr, nullptr))
        return std::nullopt;
    return State{caps != False, num != False};
#else
    return std::nullopt;
#endif
}

bool XkbLockState::IsKeyboardEvent(const void* xcbEvent) const
{
#if VELQUIST_HAVE_XKB
    if (!m_available || !xcbEvent)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit of response_type marks an event sent by another client; masking it treats those
    // events like the server's own.
    return (event->response_type & 0x7f) == m_eventBase;
#else
    (void)xcbEvent;
    return false;
#endif
}
