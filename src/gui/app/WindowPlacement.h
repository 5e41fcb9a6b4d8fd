#pragma once

#include <QRect>
#include <QString>
#include <optional>

// The main window's placement as the settings file keeps it in "Settings"/"WindowPos":
// "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" = flags, show state, minimised x, y, maximised x, y, and the
// normal rectangle left, top, right, bottom. Flags 2 means the window opens maximised.
struct WindowPlacement {
    static constexpr unsigned kRestoreToMaximized = 2;
    static constexpr unsigned kShowNormal = 1;
    static constexpr unsigned kShowMaximized = 3;

    unsigned flags = 0;
    unsigned showState = kShowNormal;
    QRect normal; // the rectangle of the window when it is neither maximised nor minimised

    bool maximized() const { return flags == kRestoreToMaximized || showState == kShowMaximized; }

    // Only a text of exactly ten numbers is a placement.
    static std::optional<WindowPlacement> Parse(const QString& text);
    QString Format() const;
    // The rectangle moved (and, when larger, shrunk) so that it lies inside `available`.
    static QRect FitInto(const QRect& rect, const QRect& available);
};
