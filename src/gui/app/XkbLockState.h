#pragma once

#include <optional>

// The Caps Lock and Num Lock states as the X server's keyboard extension keeps them, read
// through the display connection Qt opened. Only on X11; elsewhere (and when the server
// lacks the extension or the named indicators) nothing can be read.
class XkbLockState {
public:
    struct State {
        bool caps = false;
        bool num = false;
    };

    // Connects to Qt's X11 display when there is one and asks the server to report indicator
    // changes on it; Available() tells whether that worked.
    XkbLockState();

    bool Available() const { return m_available; }
    // The current states, or nothing when they cannot be read.
    std::optional<State> Read() const;
    // Whether a native event from the display is one of the keyboard extension's (a lock
    // or indicator change among them), after which the states are worth reading again.
    bool IsKeyboardEvent(const void* xcbEvent) const;

private:
    void* m_display = nullptr;
    unsigned long m_capsAtom = 0;
    unsigned long m_numAtom = 0;
    int m_eventBase = -1;
    bool m_available = false;
};
