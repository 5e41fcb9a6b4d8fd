/*
 * Checks that the error-log view mirrors a DownloadErrorLog: each entry becomes a row with its
 * text and its parameter, and the window title names the document the entries came from. The view
 * picks up the entries already in the log when it is built, and it follows later ones without any
 * call on it. The tests cover the log rules the view must follow: another document restarts the
 * list, Clear empties it, and destroying the view empties the log while other observers keep being
 * told.
 */
#include "views/CErrorLogView.h"

#include "retrieval/DownloadErrorLog.h"

#include "DocumentFixture.h"

#include <QtTest>

using velquist::CParam;
using velquist::DownloadErrorLog;

class TestErrorLogView : public QObject {
    Q_OBJECT
private slots:
    // One entry added before the view exists and one added after it must both show, in order.
    void entriesInOrderWithTheirCodes()
    {
        velquist::test::DocumentFixture fixture;
        auto doc = fixture.NewDocument();
        doc->SetTitle("SITE.T3X");
        const CParam* first = doc->FindParam(1, 111);
        const CParam* second = doc->FindParam(1, 156);
        // Both codes must exist in the fixture document, or the ParamAt checks below would compare
        // null with null.
        QVERIFY(first && second);

        DownloadErrorLog log;
        log.AddEntry(doc.get(), "Unable to read System 111  : Time-out", first);
        // The main window makes the view once the first entry has come.
        CErrorLogView view(log);
        log.AddEntry(doc.get(), "Unable to read System 156  : Invalid Code", second);

        QCOMPARE(view.windowTitle(), QString("Download Error Log - SITE.T3X"));
        QCOMPARE(view.count(), 2);
        QCOMPARE(view.item(0)->text(), QString("Unable to read System 111  : Time-out"));
        QCOMPARE(view.item(1)->text(), QString("Unable to read System 156  : Invalid Code"));
        QCOMPARE(view.ParamAt(0), first);
        QCOMPARE(view.ParamAt(1), second);
        // Past the last row, here row 2 of two, ParamAt answers null instead of failing.
        QCOMPARE(view.ParamAt(2), nullptr);
    }

    void anotherDocumentStartsOver()
    {
        velquist::test::DocumentFixture fixture;
        auto one = fixture.NewDocument();
        auto two = fixture.NewDocument();
        one->SetTitle("ONE.T3X");
        two->SetTitle("TWO.T3X");
        DownloadErrorLog log;
        CErrorLogView view(log);
        log.AddEntry(one.get(), "Unable to read System 111  : Time-out", one->FindParam(1, 111));
        log.AddEntry(one.get(), "Unable to read System 602  : Time-out", one->FindParam(1, 602));
        QCOMPARE(view.windowTitle(), QString("Download Error Log - ONE.T3X"));

        // The first entry of another document drops the earlier rows with no Clear call: two rows
        // from ONE.T3X become one row from TWO.T3X, and the title follows.
        log.AddEntry(two.get(), "Unable to read System 98  : Time-out", two->FindParam(1, 98));
        QCOMPARE(view.count(), 1);
        QCOMPARE(view.item(0)->text(), QString("Unable to read System 98  : Time-out"));
        QCOMPARE(view.ParamAt(0), two->FindParam(1, 98));
        QCOMPARE(view.windowTitle(), QString("Download Error Log - TWO.T3X"));
    }

    void clearEmptiesTheView()
    {
        velquist::test::DocumentFixture fixture;
        auto doc = fixture.NewDocument();
        doc->SetTitle("SITE.T3X");
        DownloadErrorLog log;
        CErrorLogView view(log);
        log.AddEntry(doc.get(), "Unable to read System 111  : Time-out", nullptr);
        log.AddEntry(doc.get(), "Unable to read System 156  : Time-out", nullptr);
        log.Clear();
        // Clear must reach the view at once, without an event loop turn.
        QCOMPARE(view.count(), 0);
        // The next read of the same document fills it again from the start.
        log.AddEntry(doc.get(), "Unable to read System 602  : Time-out", nullptr);
        QCOMPARE(view.count(), 1);
        QCOMPARE(view.item(0)->text(), QString("Unable to read System 602  : Time-out"));
    }

    // The entry text is given as Latin-1 bytes and compared against a UTF-8 literal of the same
    // text, so the view must decode it as Latin-1.
    void latin1TextsShownAsSuch()
    {
        velquist::test::DocumentFixture fixture;
        auto doc = fixture.NewDocument();
        DownloadErrorLog log;
        CErrorLogView view(log);
        log.AddEntry(doc.get(),
                     "Unable to read Product 101 D\xE9"
                     "bit : Time-out",
                     nullptr);
        QCOMPARE(view.item(0)->text(), QString::fromUtf8("Unable to read Product 101 D\xC3\xA9"
                                                         "bit : Time-out"));
    }

    void closingTheWindowStartsAFreshLog()
    {
        velquist::test::DocumentFixture fixture;
        auto doc = fixture.NewDocument();
        DownloadErrorLog log;
        int told = 0;
        // The id lets the callback, which refers to the local counter, be removed before the test
        // returns.
        const int observer = log.AddObserver([&] { ++told; });
        {
            CErrorLogView view(log);
            log.AddEntry(doc.get(), "first", nullptr);
        }
        // This is checked right after the inner block ends, so destroying the view is what empties
        // the log.
        QVERIFY(log.Entries().empty());
        // The next read's failure is still told (the main window opens a new log window for it)
        // and the new window shows only the lines of that read.
        const int before = told;
        log.AddEntry(doc.get(), "second", nullptr);
        // The earlier observer still hears each new entry after the view is gone.
        QCOMPARE(told, before + 1);
        CErrorLogView again(log);
        QCOMPARE(again.count(), 1);
        QCOMPARE(again.item(0)->text(), QString("second"));
        log.RemoveObserver(observer);
    }

    void closedDocumentLeavesTheLog()
    {
        velquist::test::DocumentFixture fixture;
        auto doc = fixture.NewDocument();
        doc->SetTitle("GONE.T3X");
        auto other = fixture.NewDocument();
        DownloadErrorLog log;
        CErrorLogView view(log);
        log.AddEntry(doc.get(), "Unable to read System 111  : Time-out", doc->FindParam(1, 111));
        QCOMPARE(view.windowTitle(), QString("Download Error Log - GONE.T3X"));

        other.reset(); // another configuration closing leaves the log alone
        // Releasing a document that has no entries in the log leaves the rows alone.
        QCOMPARE(view.count(), 1);

        doc.reset(); // the configuration window closed: the lines pointed into it
        log.Clear(); // as the next Dump All begins
        QCOMPARE(view.count(), 0);
        QVERIFY(log.Entries().empty());
        QCOMPARE(log.Document(), nullptr);
        QCOMPARE(view.windowTitle(), QString("Download Error Log - "));
    }
};

QTEST_MAIN(TestErrorLogView)
#include "tst_errorlogview.moc"
