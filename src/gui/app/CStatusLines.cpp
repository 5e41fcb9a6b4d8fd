/*
 * Holds a status text and paints it from the top left of a box as tall as the given number of
 * lines. setText repaints only when the text actually differs.
 */
#include "app/CStatusLines.h"

#include <QPainter>

CStatusLines::CStatusLines(int lines, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(fontMetrics().lineSpacing() * lines);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void CStatusLines::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void CStatusLines::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, m_text);
}
