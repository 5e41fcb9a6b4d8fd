#pragma once

#include <QIcon>

// The program's icon, drawn from its SVG at the sizes window managers and the MDI child
// windows ask for.
class AppIcon {
public:
    static QIcon Icon();
};
