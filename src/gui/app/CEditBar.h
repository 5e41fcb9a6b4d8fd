#pragma once

#include <QToolBar>

// The transfer and window buttons: Read Selection, Read All | Dump Selection, Dump All |
// New Window | Cascade, Tile Horizontally, Tile Vertically. Docked at the left or right it
// wraps after Dump All, as a vertical bar of two short columns.
class CEditBar : public QToolBar {
    Q_OBJECT
public:
    explicit CEditBar(QWidget* parent = nullptr);
};
