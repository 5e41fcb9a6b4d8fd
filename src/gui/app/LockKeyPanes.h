#pragma once

#include "app/XkbLockState.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <memory>
#include <optional>

class QLabel;
class QStatusBar;

// The status bar's Caps Lock and Num Lock panes: "CAP" and "NUM" while the lock is on, blank
// while it is off. The states come from where the platform lets a program read them: on X11
// from the keyboard extension (also while another program has the focus); elsewhere from the
// modifiers of the key events the program's windows receive, known only from the first key
// pressed in them and forgotten while the program is inactive. Where neither gives them the
// panes are hidden: a pane never shows a state it does not know.
class LockKeyPanes : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    enum class Source { None, X11, KeyEvents };
    struct State {
        bool caps = false;
        bool num = false;
    };

    // The source the platform offers (X11 when its keyboard extension answers, the key
    // events on Wayland, none elsewhere).
    static Source PlatformSource(const XkbLockState& xkb);
    // The lock states in the modifiers of a key event as Wayland's keyboard gives them (the
    // keymap's modifier bits: Lock for Caps Lock, Mod2 for Num Lock).
    static State FromNativeModifiers(quint32 modifiers);

    // Adds both panes to the status bar; `source` forces one (tests), else the platform's.
    explicit LockKeyPanes(QStatusBar* bar, std::optional<Source> source = std::nullopt);
    ~LockKeyPanes() override;

    Source source() const { return m_source; }
    QLabel* capsPane() const { return m_caps; }
    QLabel* numPane() const { return m_num; }

    // Reads the states again (X11) and shows them.
    void Refresh();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void show(std::optional<State> state);

    std::unique_ptr<XkbLockState> m_xkb;
    Source m_source = Source::None;
    QLabel* m_caps = nullptr;
    QLabel* m_num = nullptr;
};
