/*
 * Shows a frameless start-up card centred over the main frame and closes it after kShowMs.
 * ShowOver creates each splash on the heap and places it. The constructor arms the close timer,
 * and WA_DeleteOnClose makes that close also free the widget, so callers keep no pointer.
 * paintEvent draws everything by hand in fixed pixel coordinates.
 */
#include "app/CSplashWnd.h"

#include "app/CAboutDlg.h"

#include <QPainter>
#include <QScreen>
#include <QTimer>

CSplashWnd::CSplashWnd(QWidget* frame) : QWidget(frame, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Without this the timer's close would only hide the splash, and each ShowOver would leave a
    // hidden widget under the frame.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The size matches paintEvent, whose coordinates are absolute pixels that assume a 420 by 220
    // area.
    setFixedSize(420, 220);
    // The timer is bound to this widget, so it is dropped if the splash is destroyed earlier.
    QTimer::singleShot(kShowMs, this, &QWidget::close);
}

void CSplashWnd::ShowOver(QWidget* frame)
{
    auto* splash = new CSplashWnd(frame);
    // A frame not yet shown has no useful geometry, so the splash centres on that frame's screen
    // instead.
    const QRect area = frame->isVisible() ? frame->geometry() : frame->screen()->availableGeometry();
    splash->move(area.center() - splash->rect().center());
    splash->show();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    g.setColorAt(1, QColor(0x0e, 0x1c, 0x2e));
    p.fillRect(rect(), g);
    p.setPen(QColor(0xf2, 0xa9, 0x00));
    p.setBrush(QColor(0xf2, 0xa9, 0x00));
    // A load arm over a tank truck: the program's mark.
    p.drawRect(18, 52, 7, 108); // riser
    p.drawRect(18, 52, 90, 7); // boom
    p.drawRect(101, 52, 7, 38); // drop tube
    p.setBrush(QColor(0xd8, 0xe2, 0xec));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(72, 96, 64, 34, 12, 12); // tank
    p.drawRect(38, 104, 30, 26); // cab
    p.setBrush(QColor(0x0e, 0x1c, 0x2e));
    p.setPen(QPen(QColor(0xd8, 0xe2, 0xec), 3));
    for (int x : {50, 90, 122})
        p.drawEllipse(QPoint(x, 136), 8, 8);
    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    // Every text box starts at x 140, right of the mark, and is 270 wide, so it ends 10 pixels
    // inside the 420-pixel window.
    p.drawText(QRect(140, 40, 270, 50), Qt::AlignLeft | Qt::AlignVCenter, "Velquist");
    QFont small = font();
    small.setPointSize(10);
    p.setFont(small);
    p.drawText(QRect(140, 90, 270, 40), Qt::AlignLeft | Qt::TextWordWrap,
               "Configuration and maintenance of Tarnvale III load controllers");
    p.drawText(QRect(140, 140, 270, 20), Qt::AlignLeft, CAboutDlg::RevisionText());
    p.setPen(QColor(0xa0, 0xb0, 0xc0));
    p.drawText(QRect(140, 180, 270, 20), Qt::AlignLeft, "For field technicians");
}
