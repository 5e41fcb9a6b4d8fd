/*
 * Tests CProgressWnd, a window with a caption percentage, status text, a progress bar and a Cancel
 * button, through its public calls. The helpers only post raw key and mouse events to the queue,
 * so PeekAndPump decides whether each one is dispatched, discarded or turned into a cancel. The
 * redraw tests use SetRedrawInterval to hold back text and bar updates while the caption changes
 * at once. The Finish tests schedule their actions on timers, because those actions must run while
 * Finish is still waiting for the window to close.
 */
#include "app/CProgressWnd.h"
#include "app/CStatusLines.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// The events are posted, not sent, so nothing happens until an event loop or PeekAndPump processes
// the queue. Qt takes ownership of posted events.
void postKey(QWidget* target, int key)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// Presses and releases at the widget's center. The release carries NoButton as the button state
// because no button is still held.
void postClick(QWidget* target)
{
    const QPointF at = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(at);
    QCoreApplication::postEvent(
        target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        target, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace

class TestProgressWnd : public QObject {
    Q_OBJECT
private slots:
    // The window is already visible right after construction, with position 0 and step 1.
    void startsWithDefaults()
    {
        CProgressWnd wnd;
        QVERIFY(wnd.isVisible());
        QCOMPARE(wnd.windowTitle(), QString("Progress"));
        QCOMPARE(wnd.cancelButton()->text(), QString("Cancel"));
        QCOMPARE(wnd.GetPos(), 0);
        QCOMPARE(wnd.GetStep(), 1);
        QVERIFY(!wnd.Cancelled());
        QVERIFY(wnd.progressBar()->isVisible());
    }

    // The percentage is pos*100/(upper-lower) using the position itself. For example, 150*100/100
    // gives 150 and 70000*100/100000 gives 70. A result of 0, or an empty or reversed range,
    // leaves the caption plain.
    void captionCarriesPercentage_data()
    {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("caption");
        QTest::newRow("quarter") << 0 << 200 << 50 << "Reading [25%]";
        QTest::newRow("unchanged 0% keeps the plain caption") << 0 << 200 << 1 << "Reading";
        QTest::newRow("complete") << 0 << 37 << 37 << "Reading [100%]";
        QTest::newRow("position itself, not pos - lower") << 100 << 200 << 150 << "Reading [150%]";
        QTest::newRow("beyond the bar's 16 bits") << 0 << 100000 << 70000 << "Reading [70%]";
        QTest::newRow("empty range gives 0") << 5 << 5 << 5 << "Reading";
        QTest::newRow("reversed range gives 0") << 200 << 0 << 50 << "Reading";
    }
    void captionCarriesPercentage()
    {
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(int, pos);
        QFETCH(QString, caption);
        CProgressWnd wnd(nullptr, "Reading", true);
        wnd.SetRange(lower, upper, 1);
        wnd.SetPos(pos);
        QCOMPARE(wnd.windowTitle(), caption);
    }

    // Shrinking the range to empty hides the bar, but the caption keeps the last 25%. Setting a
    // real range again shows the bar.
    void emptyRangeHidesBarAndKeepsPercentage()
    {
        CProgressWnd wnd(nullptr, "Reading");
        wnd.SetRange(0, 200, 1);
        wnd.SetPos(50);
        wnd.SetRange(0, 0, 1);
        QVERIFY(!wnd.progressBar()->isVisible());
        QCOMPARE(wnd.windowTitle(), QString("Reading [25%]"));
        wnd.SetRange(0, 10, 1);
        QVERIFY(wnd.progressBar()->isVisible());
    }

    // Each call returns the previous value. SetPos(40) returns 0, and StepIt adds the step of 4
    // and returns 40. OffsetPos(56) returns 44 and leaves 100, which is 25% of 400.
    void positionsAndSteps()
    {
        CProgressWnd wnd(nullptr, "Sending");
        wnd.SetRange(0, 400, 4);
        QCOMPARE(wnd.SetPos(40), 0);
        QCOMPARE(wnd.StepIt(), 40);
        QCOMPARE(wnd.OffsetPos(56), 44);
        QCOMPARE(wnd.GetPos(), 100);
        QCOMPARE(wnd.windowTitle(), QString("Sending [25%]"));
        QCOMPARE(wnd.SetStep(10), 4);
        QCOMPARE(wnd.GetStep(), 10);
        // Changing the caption keeps the percentage shown.
        wnd.SetCaption("Uploading");
        QCOMPARE(wnd.windowTitle(), QString("Uploading [25%]"));
    }

    // The text keeps its ampersand, angle brackets and newlines exactly as passed.
    void statusTextIsShownAsGiven()
    {
        CProgressWnd wnd;
        const QString text = "Reading Arm 2 Meter & <Flow> Directory...\n    PV M1 001\n    PV M1 001 5";
        wnd.SetText(text.toStdString());
        QCOMPARE(wnd.statusText(), text);
    }

    // The first SetText is drawn at once, and later text and bar values wait for Show or for the
    // interval to end. WantsText stays false while an update is held back.
    void textAndBarAreRedrawnAtMostEveryInterval()
    {
        CProgressWnd wnd(nullptr, "Reading");
        auto* drawn = wnd.findChild<CStatusLines*>("status");
        QVERIFY(drawn);
        wnd.SetRedrawInterval(3600 * 1000); // nothing more is drawn by time in this test
        wnd.SetRange(0, 100, 1);
        wnd.SetText("record 1");
        QCOMPARE(drawn->text(), QString("record 1")); // the first text at once
        QVERIFY(!wnd.WantsText());
        wnd.SetText("record 2");
        wnd.SetPos(40);
        QCOMPARE(wnd.statusText(), QString("record 2"));
        QCOMPARE(drawn->text(), QString("record 1")); // held back
        QCOMPARE(wnd.progressBar()->value(), 0);
        QCOMPARE(wnd.windowTitle(), QString("Reading [40%]")); // the caption is never held back
        wnd.Show(); // the end of a step of the transfer: everything is drawn
        QCOMPARE(drawn->text(), QString("record 2"));
        QCOMPARE(wnd.progressBar()->value(), 40);
        wnd.Hide();
        QVERIFY(!wnd.WantsText()); // nobody sees a hidden window
    }

    // With a 20 ms interval, the window's own timer draws the held-back text, and WantsText
    // becomes true again afterwards.
    void heldBackTextIsDrawnWhenTheIntervalIsOver()
    {
        CProgressWnd wnd(nullptr, "Reading");
        auto* drawn = wnd.findChild<CStatusLines*>("status");
        wnd.SetRedrawInterval(20);
        wnd.SetText("record 1");
        wnd.SetText("record 2");
        // Without another call from the transfer.
        QTRY_COMPARE_WITH_TIMEOUT(drawn->text(), QString("record 2"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(wnd.WantsText(), 5000);
    }

    // Clear resets the text, the position and the cancelled flag, but leaves the window shown.
    void clearAndHide()
    {
        CProgressWnd wnd;
        wnd.SetText("Sending...");
        wnd.SetPos(30);
        wnd.cancelButton()->click();
        wnd.Clear();
        QCOMPARE(wnd.statusText(), QString());
        QCOMPARE(wnd.GetPos(), 0);
        QVERIFY(!wnd.Cancelled());
        QVERIFY(wnd.isVisible());
        wnd.Hide();
        QVERIFY(!wnd.isVisible());
        wnd.Show();
        QVERIFY(wnd.isVisible());
    }

    // The Cancel button only sets the flag. close() returns false because the close request is
    // refused.
    void cancelButtonOnlySetsTheFlag()
    {
        CProgressWnd wnd;
        wnd.cancelButton()->click();
        QVERIFY(wnd.Cancelled());
        QVERIFY(wnd.isVisible());
        // A close request from the title bar is a Cancel too, and the window stays.
        QVERIFY(!wnd.close());
        QVERIFY(wnd.isVisible());
    }

    // Escape aimed at the window cancels only when PeekAndPump is asked to. Escape aimed at
    // another window is discarded by a modal pump, but a modeless pump still ends up cancelled.
    void escapeDuringPump_data()
    {
        QTest::addColumn<bool>("toOtherWindow");
        QTest::addColumn<bool>("cancelOnEscape");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("modal pump") << false << true << true << true;
        QTest::newRow("modeless pump") << false << true << false << true;
        QTest::newRow("escape not asked for") << false << false << true << false;
        QTest::newRow("other window, modal: discarded") << true << true << true << false;
        QTest::newRow("other window, modeless: dispatched") << true << true << false << true;
    }
    void escapeDuringPump()
    {
        QFETCH(bool, toOtherWindow);
        QFETCH(bool, cancelOnEscape);
        QFETCH(bool, modal);
        QFETCH(bool, cancelled);
        QWidget other;
        other.show();
        CProgressWnd wnd;
        postKey(toOtherWindow ? &other : wnd.cancelButton(), Qt::Key_Escape);
        QVERIFY(!wnd.Cancelled());
        // The posted keys are handled only inside PeekAndPump, which is why Cancelled is still
        // false just before this call.
        wnd.PeekAndPump(cancelOnEscape, modal);
        QCOMPARE(wnd.Cancelled(), cancelled);
    }

    // A modal pump drops input meant for other windows, while a modeless pump delivers it, so the
    // button registers a click.
    void inputToOtherWindows_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("clicked");
        QTest::newRow("mouse, modal") << false << true << false;
        QTest::newRow("key, modal") << true << true << false;
        QTest::newRow("mouse, modeless") << false << false << true;
        QTest::newRow("key, modeless") << true << false << true;
    }
    void inputToOtherWindows()
    {
        QFETCH(bool, byKey);
        QFETCH(bool, modal);
        QFETCH(bool, clicked);
        QPushButton other("Read All");
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QSignalSpy spy(&other, &QPushButton::clicked);
        CProgressWnd wnd;
        if (byKey)
            postKey(&other, Qt::Key_Space);
        else
            postClick(&other);
        wnd.PeekAndPump(true, modal);
        // Discarded input is gone for good, not kept for later.
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), clicked ? 1 : 0);
    }

    // A modal pump still runs timers: the retry loop keeps pumping until the zero-delay lambda has
    // run. A click on Cancel itself is then delivered and cancels.
    void modalPumpStillRunsOtherWork()
    {
        CProgressWnd wnd;
        QPushButton other;
        bool ran = false;
        QTimer::singleShot(0, &other, [&] { ran = true; });
        QTRY_VERIFY_WITH_TIMEOUT((wnd.PeekAndPump(true, true), ran), 2000);
        postClick(wnd.cancelButton());
        wnd.PeekAndPump(true, true);
        QVERIFY(wnd.Cancelled());
    }

    // Even with the parent window active, repeated modal pumps move keyboard focus onto the Cancel
    // button.
    void modalPumpKeepsFocusOnCancel()
    {
        QWidget other;
        other.show();
        other.activateWindow();
        CProgressWnd wnd(&other);
        wnd.PeekAndPump(true, true);
        QTRY_VERIFY_WITH_TIMEOUT((wnd.PeekAndPump(true, true), wnd.cancelButton()->hasFocus()), 2000);
    }

    void finishWaitsForClose_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Close button") << 0;
        QTest::newRow("Enter on the default button") << 1;
        QTest::newRow("Escape") << 2;
        QTest::newRow("title bar") << 3;
    }
    void finishWaitsForClose()
    {
        QFETCH(int, how);
        CProgressWnd wnd(nullptr, "Reading Tarnvale III ...");
        wnd.SetText("Transfer Complete!");
        QString label;
        bool isDefault = false;
        bool waited = false;
        // This runs inside Finish's wait after 50 ms. It records the button's label and default
        // state, then closes the window by the row's method.
        QTimer::singleShot(50, &wnd, [&] {
            label = wnd.cancelButton()->text();
            isDefault = wnd.cancelButton()->isDefault();
            waited = true;
            switch (how) {
            case 0: wnd.cancelButton()->click(); break;
            case 1: postKey(&wnd, Qt::Key_Return); break;
            case 2: postKey(&wnd, Qt::Key_Escape); break;
            case 3: wnd.close(); break;
            }
        });
        // Never hang the run if the window fails to close.
        QTimer::singleShot(5000, &wnd, [&] { wnd.cancelButton()->click(); });
        QElapsedTimer clock;
        clock.start();
        // Finish(false) returns only after the window closes, and the elapsed check shows the
        // first timer closed it rather than the 5000 ms fallback. The window ends up hidden with
        // its final text kept.
        wnd.Finish(false);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(waited);
        QCOMPARE(label, QString("&Close"));
        QVERIFY(isDefault);
        QVERIFY(!wnd.isVisible());
        QCOMPARE(wnd.statusText(), QString("Transfer Complete!"));
    }
};

QTEST_MAIN(TestProgressWnd)
#include "tst_progresswnd.moc"
