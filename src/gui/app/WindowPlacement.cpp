/*
 * Converts the main window's placement to and from its ten-number settings text, and keeps a
 * rectangle inside the available screen area.
 */
#include "app/WindowPlacement.h"

#include <QStringList>

std::optional<WindowPlacement> WindowPlacement::Parse(const QString& text)
{
    const QStringList parts = text.split(',');
    // Example: "0,1,-1,-1,-1,-1,10,20,110,220" gives flags 0, show state 1 and a normal rectangle
    // at (10,20) of 100 by 200; the four minimised and maximised numbers must parse but are not
    // kept.
    if (parts.size() != 10)
        return std::nullopt;
    int n[10];
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        n[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    WindowPlacement p;
    p.flags = unsigned(n[0]);
    p.showState = unsigned(n[1]);
    // The text stores right and bottom one past the edge, while QRect stores its last pixel; hence
    // the minus one here and the plus one in Format.
    p.normal = QRect(QPoint(n[6], n[7]), QPoint(n[8] - 1, n[9] - 1));
    return p;
}

QString WindowPlacement::Format() const
{
    // Minimised and maximised positions are the platform's own: -1 lets it choose.
    return QString("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10")
        .arg(flags)
        .arg(showState)
        .arg(-1)
        .arg(-1)
        .arg(-1)
        .arg(-1)
        .arg(normal.left())
        .arg(normal.top())
        .arg(normal.right() + 1)
        .arg(normal.bottom() + 1);
}

QRect WindowPlacement::FitInto(const QRect& rect, const QRect& available)
{
    if (!available.isValid())
        return rect;
    // Example: a 400x300 rectangle at (1900,100) on an area of 0,0 to 1919,1079 keeps its size and
    // moves right-aligned to x 1520.
    QRect fitted(rect.topLeft(), rect.size().boundedTo(available.size()));
    if (fitted.right() > available.right())
        fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom())
        fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left())
        fitted.moveLeft(available.left());
    if (fitted.top() < available.top())
        fitted.moveTop(available.top());
    return fitted;
}
