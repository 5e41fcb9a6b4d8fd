/*
 * Draws the calculator's samples and fitted curve in a widget. SetPlot stores a new plot and
 * schedules a repaint. paintEvent scales both data sets into an area framed by margins, with Range
 * padding the value ranges and Tick choosing decimals from the span, then draws the axes, the
 * labels, the curve and the sample dots on top.
 */
#include "calculator/CSamplePlot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A range around the values with a little room on both sides; a single value gets a range
// of its own size so that it sits in the middle.
std::pair<double, double> Range(double lo, double hi)
{
    double span = hi - lo;
    if (span <= 0)
        span = std::max(std::fabs(lo) * 0.01, 1.0);
    return {lo - span * 0.08, hi + span * 0.08};
}

QString Tick(double value, double span)
{
    // Wider spans get fewer decimals: a span of 58 shows whole numbers, and one of 1.6 shows two
    // decimals.
    const int decimals = span >= 20 ? 0 : span >= 2 ? 1 : span >= 0.2 ? 2 : span >= 0.02 ? 3 : 4;
    return QString::number(value, 'f', decimals);
}

} // namespace

CSamplePlot::CSamplePlot(QWidget* parent) : QWidget(parent)
{
    setObjectName("SamplePlot");
    // paintEvent fills the whole widget itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSamplePlot::SetPlot(velquist::ExpansionPlot plot)
{
    m_plot = std::move(plot);
    update();
}

void CSamplePlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const QFontMetrics fm = p.fontMetrics();
    const QString yTitle = QString::fromStdString(m_plot.DensityUnitText());
    const QString xTitle = QString::fromStdString(m_plot.TemperatureUnitText());
    // The left margin fits the widest tick text expected; the area leaves one text line above for
    // the density title and two below for the tick values and the temperature title.
    const int left = fm.horizontalAdvance("-0000.000") + 8;
    const QRect area = rect().adjusted(left, fm.height() + 8, -12, -(2 * fm.height() + 10));
    if (m_plot.points.empty() || area.width() < 20 || area.height() < 20) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, "Density against temperature\nof the samples");
        return;
    }

    double tLo = m_plot.points.front().first, tHi = tLo;
    double dLo = m_plot.points.front().second, dHi = dLo;
    for (const auto& [t, d] : m_plot.points) {
        tLo = std::min(tLo, t), tHi = std::max(tHi, t);
        dLo = std::min(dLo, d), dHi = std::max(dHi, d);
    }
    // The density range takes in the curve too, so a curve reaching beyond the samples stays
    // within the axes.
    for (const auto& [t, d] : m_plot.curve)
        dLo = std::min(dLo, d), dHi = std::max(dHi, d);
    const auto [x0, x1] = Range(tLo, tHi);
    const auto [y0, y1] = Range(dLo, dHi);
    // Maps data to pixels: x0 lands on the left edge and y0 on the bottom, with density growing
    // upwards.
    auto at = [&](double t, double d) {
        return QPointF(area.left() + (t - x0) / (x1 - x0) * area.width(),
                       area.bottom() - (d - y0) / (y1 - y0) * area.height());
    };

    // Axes with three ticks each: the ends and the middle.
    p.setPen(palette().color(QPalette::Text));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    for (int i = 0; i <= 2; ++i) {
        const double t = x0 + (x1 - x0) * i / 2;
        const QPointF xp = at(t, y0);
        p.drawLine(xp, xp + QPointF(0, 4));
        const QString tx = Tick(t, x1 - x0);
        p.drawText(QPointF(xp.x() - fm.horizontalAdvance(tx) / 2.0, area.bottom() + 6 + fm.ascent()), tx);
        const double d = y0 + (y1 - y0) * i / 2;
        const QPointF yp = at(x0, d);
        p.drawLine(yp, yp - QPointF(4, 0));
        const QString ty = Tick(d, y1 - y0);
        p.drawText(QPointF(area.left() - 6 - fm.horizontalAdvance(ty), yp.y() + fm.ascent() / 2.0), ty);
    }
    p.drawText(QRect(area.left(), area.bottom() + 6 + fm.height(), area.width(), fm.height()), Qt::AlignHCenter,
               "Temperature (" + xTitle + ")");
    p.drawText(QRect(4, 2, width() - 8, fm.height()), Qt::AlignLeft, "Density (" + yTitle + ")");

    // The clip reaches 6 pixels beyond the area so that 3.5-pixel dots on its edge are drawn
    // whole.
    p.setClipRect(area.adjusted(-6, -6, 6, 6));
    if (m_plot.curve.size() >= 2) {
        QPainterPath path(at(m_plot.curve.front().first, m_plot.curve.front().second));
        for (const auto& [t, d] : m_plot.curve)
            path.lineTo(at(t, d));
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(QPen(palette().color(QPalette::Text), 1.2));
    p.setBrush(QColor(0xd0, 0x40, 0x30));
    // The dots come after the curve so they are drawn over it.
    for (const auto& [t, d] : m_plot.points)
        p.drawEllipse(at(t, d), 3.5, 3.5);
}
