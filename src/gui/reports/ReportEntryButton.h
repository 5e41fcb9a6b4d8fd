#pragma once

#include <QAbstractButton>

// One entry on the report's grid: its text in the report's font, from the left edge of its
// first cell, so that it lines up with the grid as it will on the printed ticket. A thin frame
// shows the entry's extent; the focused entry is highlighted.
class ReportEntryButton : public QAbstractButton {
    Q_OBJECT
public:
    ReportEntryButton(const QString& text, const QFont& font, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
