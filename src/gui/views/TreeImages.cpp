#include "views/TreeImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <array>

namespace {

// One colour per directory type, so a section page matches its directory's folder.
QColor typeColour(int type)
{
    static const std::array<QColor, 8> colours = {
        QColor(0x4a, 0x6f, 0xa5), // Config
        QColor(0x5a, 0x5a, 0x66), // System
        QColor(0xc0, 0x6a, 0x12), // Arm
        QColor(0x1f, 0x8a, 0x4c), // Meter
        QColor(0x1c, 0x7c, 0xc4), // Product
        QColor(0x8e, 0x44, 0xad), // Recipe
        QColor(0xb0, 0x3a, 0x2e), // Bay A
        QColor(0x9a, 0x5b, 0x1e), // Bay B
    };
    return colours[std::size_t(type) % colours.size()];
}

void drawFolder(QPainter& p, const QColor& c)
{
    QPainterPath tab;
    tab.moveTo(1.5, 3.5);
    tab.lineTo(6.5, 3.5);
    tab.lineTo(8, 5);
    tab.lineTo(14.5, 5);
    tab.lineTo(14.5, 13.5);
    tab.lineTo(1.5, 13.5);
    tab.closeSubpath();
    p.setPen(QPen(c.darker(150), 1));
    p.setBrush(c.lighter(135));
    p.drawPath(tab);
    p.setBrush(c);
    p.drawRect(QRectF(1.5, 6.5, 13, 7));
}

// The small white sign on a folder that tells the directory types apart.
void drawSign(QPainter& p, int type)
{
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (type) {
    case 0: // Config: two sliders
        p.drawLine(QPointF(4, 8.5), QPointF(12, 8.5));
        p.drawLine(QPointF(4, 11.5), QPointF(12, 11.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 7.5, 1.5, 2));
        p.drawRect(QRectF(5.5, 10.5, 1.5, 2));
        break;
    case 1: // System: a screen
        p.drawRect(QRectF(4.5, 7.5, 7, 4));
        p.drawLine(QPointF(8, 11.5), QPointF(8, 12.5));
        break;
    case 2: // Arm: a bent loading arm
        p.drawPolyline(QPolygonF({QPointF(4, 12.5), QPointF(4, 8), QPointF(11, 8), QPointF(11, 12.5)}));
        break;
    case 3: // Meter: a dial with its needle
        p.drawEllipse(QRectF(4.5, 7.5, 7, 5.5));
        p.drawLine(QPointF(8, 10.5), QPointF(10, 8.5));
        break;
    case 4: { // Product: a drop
        QPainterPath drop;
        drop.moveTo(8, 7);
        drop.cubicTo(10.5, 9.5, 11, 10.5, 11, 11);
        drop.arcTo(QRectF(5, 9, 6, 4), 0, -180);
        drop.cubicTo(5, 10.5, 5.5, 9.5, 8, 7);
        p.setBrush(Qt::white);
        p.drawPath(drop);
        break;
    }
    case 5: // Recipe: a list with bullets
        p.setPen(QPen(Qt::white, 1.0));
        for (double y : {8.5, 11.5}) {
            p.drawRect(QRectF(3.5, y - 0.5, 1, 1));
            p.drawLine(QPointF(6, y), QPointF(12.5, y));
        }
        break;
    default: { // Bay A, Bay B: the bay's letter
        QFont f;
        f.setFamily(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 6, 16, 8), Qt::AlignCenter, type == 6 ? "A" : "B");
        break;
    }
    }
}

void drawSectionPage(QPainter& p, const QColor& c)
{
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(12.5, 4);
    page.lineTo(12.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(QPen(c, 1));
    for (double y : {5.5, 8.0, 10.5, 13.0})
        p.drawLine(QPointF(5, y), QPointF(11, y));
}

} // namespace

QPixmap TreeImages::Pixmap(int image)
{
    if (image < 0 || image >= kCount)
        return {};
    // Sixteen pictures serve every item of every tree: each is drawn once.
    const QString key = QStringLiteral("velquist-tree-%1").arg(image);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = draw(image);
    QPixmapCache::insert(key, pm);
    return pm;
}

QPixmap TreeImages::draw(int image)
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int type = image % 8;
    if (image < 8) {
        drawFolder(p, typeColour(type));
        drawSign(p, type);
    } else {
        drawSectionPage(p, typeColour(type));
    }
    return pm;
}

QIcon TreeImages::Icon(int image)
{
    const QPixmap pm = Pixmap(image);
    return pm.isNull() ? QIcon() : QIcon(pm);
}
