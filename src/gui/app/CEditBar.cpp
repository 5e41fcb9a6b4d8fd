/*
 * Builds the transfer and window toolbar in a fixed order, keeps a separator just before New
 * Window and puts one back there when the bar turns vertical and it has gone; ActionAfterDumpAll
 * reads that order back.
 */
#include "app/CEditBar.h"

CEditBar::CEditBar(QAction* readSelection, QAction* readAll, QAction* dumpSelection, QAction* dumpAll,
                   QAction* newWindow, std::initializer_list<QAction*> windowActions, QWidget* parent)
    : QToolBar("Edit", parent), m_dumpAll(dumpAll), m_newWindow(newWindow)
{
    setObjectName("EditBar");
    addAction(readSelection);
    addAction(readAll);
    addSeparator();
    addAction(dumpSelection);
    addAction(dumpAll);
    // Kept so applyOrientation can tell whether this separator is still on the bar.
    m_wrap = addSeparator();
    addAction(newWindow);
    addSeparator();
    for (QAction* a : windowActions)
        addAction(a);
    connect(this, &QToolBar::orientationChanged, this, &CEditBar::applyOrientation);
}

QAction* CEditBar::ActionAfterDumpAll() const
{
    const QList<QAction*> list = actions();
    const qsizetype i = list.indexOf(m_dumpAll);
    // When Dump All is not on the bar, i is -1 and the i >= 0 test ends the loop at once, so the
    // result is nullptr; hidden actions are skipped.
    for (qsizetype j = i + 1; i >= 0 && j < list.size(); ++j)
        if (list[j]->isVisible())
            return list[j];
    return nullptr;
}

void CEditBar::applyOrientation(Qt::Orientation orientation)
{
    // Docked vertically the bar breaks after Dump All: a separator there, visible.
    if (orientation == Qt::Vertical) {
        // A separator no longer on the bar is not reused: a new one goes just before New Window.
        if (!m_wrap || !actions().contains(m_wrap))
            m_wrap = insertSeparator(m_newWindow);
        m_wrap->setVisible(true);
    }
}
