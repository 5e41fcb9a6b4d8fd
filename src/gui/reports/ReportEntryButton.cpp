/*
 * Paints a focusable button as one report entry: a white cell, or a tinted one while focused, with
 * a one-pixel frame and the text drawn at the grid's offset in the given font.
 */
#include "reports/ReportEntryButton.h"

#include <QFontMetrics>
#include <QPainter>

ReportEntryButton::ReportEntryButton(const QString& text, const QFont& font, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
}

void ReportEntryButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool focused = hasFocus();
    p.fillRect(rect(), focused ? QColor(0xDD, 0xE4, 0xFF) : QColor(Qt::white));
    p.setPen(focused ? QColor(0x00, 0x00, 0x80) : QColor(0x80, 0x80, 0x80));
    // Shrinking the rect by one on the right and bottom keeps the one-pixel frame inside the
    // widget, because drawRect also paints the rectangle's far edges.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.setFont(font());
    // The grid's cells start one pixel inside the frame.
    p.drawText(1, 1 + QFontMetrics(font()).ascent(), text());
}
