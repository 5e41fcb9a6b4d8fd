#pragma once

#include "ui/Progress.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

class CStatusLines;
class QEventLoop;
class QProgressBar;
class QPushButton;

// The small modeless window of a long transfer: the caption carries the percentage, a status
// text of up to four lines, a bar and "Cancel". The transfer keeps running on the window
// thread and calls PeekAndPump between steps; that pump is the only way Cancel or Escape
// reaches it. Its `destroyed` signal tells the main window that the transfer's window is gone.
class CProgressWnd : public QDialog, public velquist::Progress {
    Q_OBJECT
public:
    static constexpr int kStatusLines = 4;

    // Creates and shows the window at once, centred on `parent` (the main window when none is
    // given) and without taking the focus from it. `smooth` is kept for callers; Qt's bar is
    // always continuous.
    explicit CProgressWnd(QWidget* parent = nullptr, const QString& caption = QStringLiteral("Progress"),
                          bool smooth = false);
    ~CProgressWnd() override;

    void SetCaption(std::string_view caption) override;
    void SetText(std::string_view text) override;
    // The bar shows only while lower != upper; the caption keeps the last percentage.
    void SetRange(int lower, int upper, int step = 1) override;
    // Returns the previous position; the caption is rewritten when the percentage changes.
    int SetPos(int pos) override;
    int GetPos() const override { return m_pos; }
    int SetStep(int step) override;
    int GetStep() const override { return m_step; }
    void Clear() override;
    void Hide() override;
    void Show() override;
    // Dispatches what is waiting. With `modal`, mouse and key input (and close requests) for
    // every other window are thrown away, so no other command can start mid-transfer, and the
    // focus stays on Cancel. With `cancelOnEscape`, Escape sets the cancelled flag.
    void PeekAndPump(bool cancelOnEscape = true, bool modal = true) override;
    bool Cancelled() const override { return m_cancelled; }
    // True while the window is up and a text set now would be drawn at once.
    bool WantsText() const override;

    // Text and bar are redrawn at most every 50 ms (and at the end); what is set in between
    // is drawn when the interval is over.
    void SetRedrawInterval(int ms) { m_redrawIntervalMs = ms; }

    // Ends a successful transfer: the button becomes the default "&Close", a beep sounds
    // (unless the caller has beeped already) and the call returns only when the person has
    // closed the window (Close, Enter, Escape or the title bar); the window is then hidden.
    // Other windows take no input meanwhile. The caller sets the final text first, usually
    // "Transfer Complete!".
    void Finish(bool beep = true);

    // The progress window of the transfer under way (the latest one open), or null.
    static CProgressWnd* Running();

    // position * 100 / (upper - lower) in unsigned arithmetic when lower < upper, else 0.
    // The position itself, not its distance from lower, is what counts.
    static int Percentage(int pos, int lower, int upper);

    // The latest text set, drawn or still waiting for the next redraw.
    QString statusText() const { return m_text; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* progressBar() const { return m_bar; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class PumpScope;

    void buildControls(bool smooth);
    void placeOnParent();
    void showCaption();
    bool isOwnTarget(const QObject* target) const;
    void keepFocusOnCancel();
    // Draws the text and bar position now, or arms the timer for the end of the interval.
    void scheduleRedraw();
    void redrawNow();

    bool m_cancelled = false;
    int m_pos = 0;
    int m_lastPercent = 0;
    bool m_percentShown = false;
    int m_step = 1;
    int m_lower = 0;
    int m_upper = 100;
    QString m_caption;

    // Set while a pump or the closing wait runs: what the event filter enforces.
    int m_pumpDepth = 0;
    bool m_modal = false;
    bool m_cancelOnEscape = false;
    QEventLoop* m_finishLoop = nullptr;

    QString m_text;
    int m_redrawIntervalMs = 50;
    QElapsedTimer m_sinceRedraw;
    QTimer m_redrawTimer;

    CStatusLines* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};
