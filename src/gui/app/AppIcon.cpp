#include "app/AppIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resources of a static library are registered by hand (at global scope, as the macro needs).
static void initResources() { Q_INIT_RESOURCE(velquist); }

QIcon AppIcon::Icon()
{
    static QIcon icon;
    if (!icon.isNull())
        return icon;
    initResources();
    QSvgRenderer renderer(QStringLiteral(":/icons/velquist.svg"));
    if (!renderer.isValid())
        return icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
