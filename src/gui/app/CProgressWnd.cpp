/*
 * A progress window with status lines, a bar and one Cancel button, shown over the main window
 * while long work runs and pumped by that work rather than by its own event loop. Each PeekAndPump
 * dispatches pending events through a scope that installs an application-wide filter; in modal
 * pumps the filter drops input aimed at other windows. Cancelling only sets a flag, which the
 * caller reads after its next pump. Finish turns Cancel into Close and waits in a local loop until
 * the window is closed.
 */
#include "app/CProgressWnd.h"

#include "app/CStatusLines.h"
#include "app/QtUi.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

constexpr int kWidth = 390;
constexpr int kMargin = 10;

// The first top-level QMainWindow, used as the parent when the caller gives none; null when there
// is none.
QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

// The input a person gives a window; everything else (paint, timers, posted work) always passes.
bool isInputEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    case QEvent::Close:
        // A close request from the window system would end a document mid-transfer.
        return event->spontaneous();
    default: return false;
    }
}

// The progress windows open, oldest first.
QList<CProgressWnd*>& openWindows()
{
    // Each window appends itself when constructed and removes itself when destroyed, so the last
    // entry is the newest one still open.
    static QList<CProgressWnd*> windows;
    return windows;
}

} // namespace

CProgressWnd* CProgressWnd::Running() { return openWindows().isEmpty() ? nullptr : openWindows().constLast(); }

// Holds the pump's rules for its duration; pumps may nest (a dispatched event can pump again).
class CProgressWnd::PumpScope {
public:
    // The filter is installed only on the outermost scope, and each scope saves the rules in force
    // so a nested pump's rules end with that pump.
    PumpScope(CProgressWnd& wnd, bool cancelOnEscape, bool modal)
        : m_wnd(wnd), m_modal(wnd.m_modal), m_cancelOnEscape(wnd.m_cancelOnEscape)
    {
        if (wnd.m_pumpDepth++ == 0)
            qApp->installEventFilter(&wnd);
        wnd.m_modal = modal;
        wnd.m_cancelOnEscape = cancelOnEscape;
    }
    ~PumpScope()
    {
        m_wnd.m_modal = m_modal;
        m_wnd.m_cancelOnEscape = m_cancelOnEscape;
        if (--m_wnd.m_pumpDepth == 0)
            qApp->removeEventFilter(&m_wnd);
    }
    PumpScope(const PumpScope&) = delete;
    PumpScope& operator=(const PumpScope&) = delete;

private:
    CProgressWnd& m_wnd;
    bool m_modal;
    bool m_cancelOnEscape;
};

// The window shows at once on construction, centred on its parent, without taking the focus from
// the active window.
CProgressWnd::CProgressWnd(QWidget* parent, const QString& caption, bool smooth)
    : QDialog(parent ? parent : mainWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_caption(caption)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::BusyCursor);
    // The button-face colour, as dialogs have.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setWindowTitle(m_caption);
    m_redrawTimer.setSingleShot(true);
    connect(&m_redrawTimer, &QTimer::timeout, this, &CProgressWnd::redrawNow);
    buildControls(smooth);
    placeOnParent();
    show();
    openWindows().append(this);
}

CProgressWnd::~CProgressWnd()
{
    openWindows().removeOne(this);
    // A window destroyed during a pump would otherwise stay installed as the application's event
    // filter.
    if (m_pumpDepth > 0)
        qApp->removeEventFilter(this);
}

void CProgressWnd::buildControls(bool smooth)
{
    Q_UNUSED(smooth);
    m_status = new CStatusLines(kStatusLines, this);
    m_status->setObjectName("status");

    m_bar = new QProgressBar(this);
    m_bar->setObjectName("bar");
    m_bar->setTextVisible(false);
    m_bar->setRange(m_lower, m_upper);
    m_bar->setValue(m_pos);
    QSizePolicy barPolicy = m_bar->sizePolicy();
    // Keeps the layout steady when SetRange hides the bar for an empty range.
    barPolicy.setRetainSizeWhenHidden(true);
    m_bar->setSizePolicy(barPolicy);

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName("cancel");
    // Enter must not trigger Cancel while work runs; Finish makes the button the default only once
    // it reads Close.
    m_cancel->setAutoDefault(false);
    // The rest of the window shows the busy cursor.
    m_cancel->setCursor(Qt::ArrowCursor);
    connect(m_cancel, &QPushButton::clicked, this, &CProgressWnd::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(m_bar, 1);
    row->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(m_status);
    layout->addLayout(row);
    setFixedSize(kWidth, layout->sizeHint().height());
}

void CProgressWnd::placeOnParent()
{
    QRect area;
    // Centres on the parent's whole frame when it is visible, otherwise on the primary screen's
    // usable area.
    if (QWidget* p = parentWidget(); p && p->isVisible())
        area = p->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

int CProgressWnd::Percentage(int pos, int lower, int upper)
{
    // An empty or reversed range gives 0 rather than dividing by zero.
    if (lower >= upper)
        return 0;
    // For example, pos 50 in 0..200 gives 5000 / 200 = 25.
    return int(unsigned(pos) * 100u / (unsigned(upper) - unsigned(lower)));
}

void CProgressWnd::showCaption()
{
    if (m_percentShown)
        setWindowTitle(QStringLiteral("%1 [%2%]").arg(m_caption).arg(m_lastPercent));
    else
        setWindowTitle(m_caption);
}

void CProgressWnd::SetCaption(std::string_view caption)
{
    m_caption = QtUi::FromCoreText(caption);
    showCaption();
}

void CProgressWnd::SetText(std::string_view text)
{
    m_text = QtUi::FromCoreText(text);
    scheduleRedraw();
}

bool CProgressWnd::WantsText() const
{
    // True when a new text would be drawn now: on the first text, or once the redraw interval has
    // passed since the last redraw.
    return isVisible() && (!m_sinceRedraw.isValid() || m_sinceRedraw.elapsed() >= m_redrawIntervalMs);
}

void CProgressWnd::scheduleRedraw()
{
    // The first text shows at once; later ones wait for the next pump, even when the interval
    // is over: the bar repaints itself when its value is set, and a transfer pumps while its
    // request is on the line, where a repaint costs it nothing.
    if (!m_sinceRedraw.isValid())
        redrawNow();
    else if (!m_redrawTimer.isActive())
        m_redrawTimer.start(int(std::max<qint64>(0, m_redrawIntervalMs - m_sinceRedraw.elapsed())));
}

void CProgressWnd::redrawNow()
{
    m_redrawTimer.stop();
    // Restarts the interval that scheduleRedraw and WantsText measure from.
    m_sinceRedraw.start();
    m_status->setText(m_text);
    m_bar->setValue(m_pos);
}

void CProgressWnd::SetRange(int lower, int upper, int step)
{
    m_lower = lower;
    m_upper = upper;
    m_step = step;
    m_bar->setRange(lower, upper);
    m_bar->setValue(m_pos);
    // A range with lower equal to upper means no measurable progress, so only the text shows.
    m_bar->setVisible(lower != upper);
}

int CProgressWnd::SetPos(int pos)
{
    const int previous = m_pos;
    m_pos = pos;
    scheduleRedraw();
    const int percent = Percentage(pos, m_lower, m_upper);
    // The title changes only when the whole-number percentage does, not on each position.
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        m_percentShown = true;
        showCaption();
    }
    return previous;
}

int CProgressWnd::SetStep(int step) { return std::exchange(m_step, step); }

void CProgressWnd::Clear()
{
    m_text.clear();
    // SetPos schedules a redraw, but the explicit redraw and the synchronous repaint make the
    // cleared state visible even when no pump follows.
    SetPos(0);
    redrawNow();
    m_cancelled = false;
    if (isVisible())
        repaint();
}

void CProgressWnd::Hide()
{
    Clear();
    hide();
}

void CProgressWnd::Show()
{
    redrawNow();
    show();
}

// Overrides the dialog's reject, so neither the Cancel button nor a close closes the window during
// work.
void CProgressWnd::reject()
{
    // Only the flag: the transfer sees it after its next pump.
    m_cancelled = true;
    if (m_finishLoop) {
        hide();
        m_finishLoop->quit();
    }
}

bool CProgressWnd::isOwnTarget(const QObject* target) const
{
    // Input for the window's native window or any child widget counts as its own.
    if (target == this || (windowHandle() && target == windowHandle()))
        return true;
    if (!target || !target->isWidgetType())
        return false;
    return isAncestorOf(static_cast<const QWidget*>(target));
}

bool CProgressWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (!isInputEvent(event))
        return false;
    const bool own = isOwnTarget(watched);
    // Escape cancels but is still delivered; keyPressEvent then drops it.
    if (own || !m_modal) {
        if (m_cancelOnEscape && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            reject();
        return false;
    }
    // A refused close request must not count as granted.
    if (event->type() == QEvent::Close)
        event->ignore();
    return true;
}

void CProgressWnd::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels only through a pump that asked for it (see eventFilter), never through
    // the dialog's own reject.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CProgressWnd::keepFocusOnCancel()
{
    if (!isVisible() || m_cancel->hasFocus())
        return;
    // Only within this program: another program keeps the focus it has.
    if (QApplication::activeWindow() && QApplication::activeWindow() != this)
        activateWindow();
    m_cancel->setFocus(Qt::OtherFocusReason);
}

void CProgressWnd::PeekAndPump(bool cancelOnEscape, bool modal)
{
    // Nothing is dispatched after a cancel, so the caller regains control without running further
    // queued work.
    PumpScope scope(*this, cancelOnEscape, modal);
    if (!m_cancelled)
        QCoreApplication::processEvents();
    if (modal)
        keepFocusOnCancel();
}

void CProgressWnd::Finish(bool beep)
{
    redrawNow();
    m_cancel->setText(QStringLiteral("&Close"));
    // Clearing the flag lets the wait below end only through a fresh reject; the button is the
    // default so Enter closes the window.
    m_cancel->setDefault(true);
    m_cancelled = false;
    show();
    activateWindow();
    m_cancel->setFocus(Qt::OtherFocusReason);
    if (beep)
        QApplication::beep();

    QEventLoop loop;
    m_finishLoop = &loop;
    {
        // A modal scope with Escape cancelling: only this window takes input until reject hides it
        // and quits the loop.
        PumpScope scope(*this, true, true);
        if (isVisible() && !m_cancelled)
            loop.exec();
    }
    // Cleared after the scope ends so a later reject does not reach a finished loop.
    m_finishLoop = nullptr;
    hide();
}
