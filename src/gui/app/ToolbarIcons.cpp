#include "app/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 24;

void page(QPainter& p, QRectF r, QColor fill)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(fill);
    p.drawPath(path);
}

// A controller box with an arrow: into the document (read) or out to the controller (dump).
void transfer(QPainter& p, bool read, bool all)
{
    p.setBrush(QColor(0x3c, 0x6e, 0xa8));
    p.drawRoundedRect(QRectF(2.5, 4.5, 9, 15), 1.5, 1.5);
    p.setBrush(QColor(0xff, 0xff, 0xff));
    p.drawRect(QRectF(4.5, 6.5, 5, 3));
    page(p, QRectF(14.5, 4.5, 8, 15), QColor(0xff, 0xff, 0xf4));
    p.setBrush(read ? QColor(0x2e, 0xa0, 0x43) : QColor(0xd0, 0x5a, 0x1e));
    QPainterPath arrow;
    const double y = 14;
    if (read) {
        arrow.moveTo(9, y - 2), arrow.lineTo(15, y - 2), arrow.lineTo(15, y - 5), arrow.lineTo(21, y),
            arrow.lineTo(15, y + 5), arrow.lineTo(15, y + 2), arrow.lineTo(9, y + 2);
    } else {
        arrow.moveTo(21, y - 2), arrow.lineTo(15, y - 2), arrow.lineTo(15, y - 5), arrow.lineTo(9, y),
            arrow.lineTo(15, y + 5), arrow.lineTo(15, y + 2), arrow.lineTo(21, y + 2);
    }
    arrow.closeSubpath();
    p.drawPath(arrow);
    if (all) {
        p.setPen(QPen(Qt::black, 1));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(16, 7.5 + i * 2.5), QPointF(21, 7.5 + i * 2.5));
    }
}

void windows(QPainter& p, ToolbarIcons::Kind kind)
{
    const QColor title(0x3c, 0x6e, 0xa8), body(0xff, 0xff, 0xff);
    auto window = [&](QRectF r) {
        p.setBrush(body);
        p.drawRect(r);
        p.setBrush(title);
        p.drawRect(QRectF(r.left(), r.top(), r.width(), 3));
    };
    switch (kind) {
    case ToolbarIcons::NewWindow:
        window(QRectF(2.5, 3.5, 14, 12));
        window(QRectF(7.5, 8.5, 14, 12));
        p.setPen(QPen(QColor(0x2e, 0xa0, 0x43), 2));
        p.drawLine(QPointF(14.5, 12), QPointF(14.5, 19));
        p.drawLine(QPointF(11, 15.5), QPointF(18, 15.5));
        break;
    case ToolbarIcons::Cascade:
        window(QRectF(2.5, 2.5, 13, 11));
        window(QRectF(5.5, 6.5, 13, 11));
        window(QRectF(8.5, 10.5, 13, 11));
        break;
    case ToolbarIcons::TileHorizontally:
        window(QRectF(2.5, 2.5, 19, 9));
        window(QRectF(2.5, 12.5, 19, 9));
        break;
    default:
        window(QRectF(2.5, 2.5, 9, 19));
        window(QRectF(12.5, 2.5, 9, 19));
        break;
    }
}

QPixmap draw(ToolbarIcons::Kind kind)
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    switch (kind) {
    case ToolbarIcons::New:
        page(p, QRectF(5.5, 2.5, 13, 19), QColor(0xff, 0xff, 0xff));
        p.setBrush(QColor(0xf2, 0xc0, 0x30));
        p.drawEllipse(QRectF(13, 14, 8, 8));
        break;
    case ToolbarIcons::Open:
        p.setBrush(QColor(0xe8, 0xb8, 0x4a));
        p.drawRect(QRectF(2.5, 7.5, 18, 13));
        p.setBrush(QColor(0xf6, 0xd6, 0x7a));
        p.drawPolygon(QPolygonF({QPointF(5.5, 11.5), QPointF(22.5, 11.5), QPointF(19.5, 20.5), QPointF(2.5, 20.5)}));
        break;
    case ToolbarIcons::Save:
        p.setBrush(QColor(0x3c, 0x6e, 0xa8));
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        p.setBrush(QColor(0xff, 0xff, 0xff));
        p.drawRect(QRectF(6.5, 3.5, 11, 7));
        p.setBrush(QColor(0xc8, 0xc8, 0xc8));
        p.drawRect(QRectF(7.5, 13.5, 9, 7));
        break;
    case ToolbarIcons::Cut:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4.5, 15.5, 6, 6));
        p.drawEllipse(QRectF(13.5, 15.5, 6, 6));
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
        p.drawLine(QPointF(9, 16), QPointF(17, 3));
        p.drawLine(QPointF(15, 16), QPointF(7, 3));
        break;
    case ToolbarIcons::Copy:
        page(p, QRectF(3.5, 2.5, 11, 14), QColor(0xff, 0xff, 0xff));
        page(p, QRectF(9.5, 7.5, 11, 14), QColor(0xe6, 0xf0, 0xff));
        break;
    case ToolbarIcons::Paste:
        p.setBrush(QColor(0xb0, 0x80, 0x50));
        p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 1.5, 1.5);
        p.setBrush(QColor(0xc8, 0xc8, 0xc8));
        p.drawRect(QRectF(7.5, 2.5, 6, 4));
        page(p, QRectF(10.5, 9.5, 11, 13), QColor(0xff, 0xff, 0xff));
        break;
    case ToolbarIcons::ReadSelection: transfer(p, true, false); break;
    case ToolbarIcons::ReadAll: transfer(p, true, true); break;
    case ToolbarIcons::DumpSelection: transfer(p, false, false); break;
    case ToolbarIcons::DumpAll: transfer(p, false, true); break;
    default: windows(p, kind); break;
    }
    return pm;
}

} // namespace

QIcon ToolbarIcons::Icon(Kind kind, bool colour)
{
    QPixmap pm = draw(kind);
    if (!colour) {
        QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                const int g = qGray(c) < 160 ? 0 : 255;
                image.setPixel(x, y, qRgba(g, g, g, qAlpha(c)));
            }
        pm = QPixmap::fromImage(image);
    }
    return QIcon(pm);
}
