#pragma once

#include <QIcon>

// The toolbar pictures, drawn by the program: in colour, or in black and white when the
// "Color" setting is off.
class ToolbarIcons {
public:
    enum Kind {
        New,
        Open,
        Save,
        Cut,
        Copy,
        Paste,
        ReadSelection,
        ReadAll,
        DumpSelection,
        DumpAll,
        NewWindow,
        Cascade,
        TileHorizontally,
        TileVertically
    };

    static QIcon Icon(Kind kind, bool colour);
};
