/*
 * Shows Caps Lock and Num Lock as two permanent status-bar labels. The source of the states is
 * chosen once. Under X11 an XkbLockState is read on each X keyboard event and on activation, and
 * on Wayland the native modifiers of key events are decoded; otherwise the panes stay hidden. An
 * unknown state hides both panes, while a known state shows both, with text only for the locks
 * that are on.
 */
#include "app/LockKeyPanes.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

namespace {
// The keymap's modifier bits as Wayland's keyboard reports them (Lock, Mod2).
constexpr quint32 kLockBit = 1u << 1;
constexpr quint32 kMod2Bit = 1u << 4;
} // namespace

LockKeyPanes::Source LockKeyPanes::PlatformSource(const XkbLockState& xkb)
{
    // Xkb is tried first, so a wayland platform falls back to key events only when no Xkb reader
    // is available.
    if (xkb.Available())
        return Source::X11;
    if (QGuiApplication::platformName().startsWith("wayland"))
        return Source::KeyEvents;
    return Source::None;
}

LockKeyPanes::State LockKeyPanes::FromNativeModifiers(quint32 modifiers)
{
    // For example, native modifiers 0x12 have bits 1 and 4 set and give both caps and num on; 0x10
    // gives only num.
    return {(modifiers & kLockBit) != 0, (modifiers & kMod2Bit) != 0};
}

LockKeyPanes::LockKeyPanes(QStatusBar* bar, std::optional<Source> source)
    : QObject(bar), m_xkb(std::make_unique<XkbLockState>())
{
    m_source = source ? *source : PlatformSource(*m_xkb);
    m_caps = new QLabel(bar);
    m_num = new QLabel(bar);
    m_caps->setObjectName("CapsLockPane");
    m_num->setObjectName("NumLockPane");
    const QFontMetrics fm(bar->font());
    for (QLabel* pane : {m_caps, m_num}) {
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        // The width fits " CAP " plus 8 pixels, so a pane keeps its size when its text is cleared.
        pane->setMinimumWidth(fm.horizontalAdvance(" CAP ") + 8);
        bar->addPermanentWidget(pane);
    }
    QCoreApplication::instance()->installEventFilter(this);
    if (m_source == Source::X11)
        QCoreApplication::instance()->installNativeEventFilter(this);
    // The panes start hidden. For X11, Refresh reads the states at once; the other sources wait
    // for a key.
    show(std::nullopt);
    Refresh();
}

LockKeyPanes::~LockKeyPanes()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
        app->removeEventFilter(this);
    }
}

void LockKeyPanes::Refresh()
{
    // From key events the states are known only once a key arrives (see eventFilter).
    if (m_source != Source::X11)
        return;
    const auto read = m_xkb->Read();
    // A failed read hides both panes instead of leaving old states on show.
    show(read ? std::optional<State>(State{read->caps, read->num}) : std::nullopt);
}

void LockKeyPanes::show(std::optional<State> state)
{
    m_caps->setVisible(state.has_value());
    m_num->setVisible(state.has_value());
    m_caps->setText(state && state->caps ? "CAP" : "");
    m_num->setText(state && state->num ? "NUM" : "");
}

bool LockKeyPanes::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (m_source == Source::KeyEvents && watched->isWidgetType()) {
            // The modifiers a key event carries are those before the key: a lock key's own
            // press tells nothing new until its release.
            show(FromNativeModifiers(static_cast<QKeyEvent*>(event)->nativeModifiers()));
        }
        break;
    case QEvent::ApplicationDeactivate:
        if (m_source == Source::KeyEvents && watched == QCoreApplication::instance())
            show(std::nullopt); // the locks may change in another program
        break;
    case QEvent::ApplicationActivate:
        // For key events Refresh returns at once, so after a deactivation the panes stay hidden
        // until the next key arrives.
        if (watched == QCoreApplication::instance())
            Refresh();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

bool LockKeyPanes::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Returning false lets Qt handle every native event as usual; only keyboard events trigger a
    // read.
    if (eventType == "xcb_generic_event_t" && m_xkb->IsKeyboardEvent(message))
        Refresh();
    return false;
}
