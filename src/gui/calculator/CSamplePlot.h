#pragma once

#include "calculator/ExpansionPlot.h"

#include <QWidget>

// The calculator's small plot: the samples as points, density against temperature in the
// units they were entered in, with the fitted density law drawn through them.
class CSamplePlot : public QWidget {
    Q_OBJECT
public:
    explicit CSamplePlot(QWidget* parent = nullptr);

    void SetPlot(velquist::ExpansionPlot plot);
    const velquist::ExpansionPlot& Plot() const { return m_plot; }

    QSize sizeHint() const override { return {300, 240}; }
    QSize minimumSizeHint() const override { return {220, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    velquist::ExpansionPlot m_plot;
};
