#pragma once

#include <QToolBar>

#include <initializer_list>

// The transfer and window buttons: Read Selection, Read All | Dump Selection, Dump All |
// New Window | Cascade, Tile Horizontally, Tile Vertically. Docked at the left or right, the
// place after Dump All is a separator whatever the bar held there, so that the transfer
// buttons stand apart from the window buttons.
class CEditBar : public QToolBar {
    Q_OBJECT
public:
    CEditBar(QAction* readSelection, QAction* readAll, QAction* dumpSelection, QAction* dumpAll, QAction* newWindow,
             std::initializer_list<QAction*> windowActions, QWidget* parent = nullptr);

    // The action that follows Dump All on the bar (a separator when docked vertically).
    QAction* ActionAfterDumpAll() const;

private:
    void applyOrientation(Qt::Orientation orientation);

    QAction* m_dumpAll;
    QAction* m_newWindow;
    QAction* m_wrap = nullptr;
};
