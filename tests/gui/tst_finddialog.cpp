/*
 * Exercises the find dialog and its search-history box: which buttons are enabled as the text
 * changes, the findRequest signal, Return in the box, the size and order of the history, and the
 * static matcher FindText. findRequest carries only a request code and the dialog itself. The
 * receiver reads the text and options back from the dialog, so they must be set before the click
 * that emits the signal.
 */
#include "app/CFindDialog.h"
#include "app/CSearchBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class TestFindDialog : public QObject {
    Q_OBJECT
private slots:
    // Find Next needs both text in the box and an earlier Find. It stays greyed after typing, is
    // enabled after Find, greys when the text is emptied, and comes back with new text without
    // another Find.
    void buttonsFollowTheText()
    {
        CFindDialog dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), QString("Search for Text"));
        QVERIFY(!dlg.findButton()->isEnabled());
        QVERIFY(!dlg.findNextButton()->isEnabled());

        dlg.searchBox()->setEditText("Batch");
        QVERIFY(dlg.findButton()->isEnabled());
        QVERIFY(!dlg.findNextButton()->isEnabled());

        dlg.findButton()->click();
        QVERIFY(dlg.findNextButton()->isEnabled());

        dlg.searchBox()->setEditText("");
        QVERIFY(!dlg.findButton()->isEnabled());
        QVERIFY(!dlg.findNextButton()->isEnabled());
        dlg.searchBox()->setEditText("Meter");
        QVERIFY(dlg.findNextButton()->isEnabled());
    }

    void tellsTheOwnerWhatWasAsked()
    {
        CFindDialog dlg(nullptr);
        QList<int> requests;
        QString text, upper;
        bool ignoreCase = false, fromCursor = false, forward = true;
        connect(&dlg, &CFindDialog::findRequest, this, [&](int request, CFindDialog* from) {
            requests << request;
            text = from->SearchText();
            upper = from->UpperSearchText();
            ignoreCase = from->IgnoreCase();
            fromCursor = from->FromCursor();
            forward = from->Forward();
        });
        // Created is emitted after construction, once the event loop runs. That is why a handler
        // connected after the constructor still receives it, and why QTRY is needed.
        QTRY_COMPARE(requests, QList<int>{CFindDialog::Created});

        dlg.searchBox()->setEditText("Gross Vol");
        dlg.findButton()->click();
        dlg.findNextButton()->click();
        dlg.fromCursorBox()->setChecked(true);
        dlg.ignoreCaseBox()->setChecked(true);
        dlg.backwardButton()->setChecked(true);
        dlg.findButton()->click();
        // Created is 1. The first Find gives 2 and Find Next gives 3. The Find made with From
        // Cursor checked gives 4, a code other than the first Find's.
        QCOMPARE(requests, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(text, QString("Gross Vol"));
        // UpperSearchText is the search text in upper case.
        QCOMPARE(upper, QString("GROSS VOL"));
        QVERIFY(ignoreCase);
        QVERIFY(fromCursor);
        QVERIFY(!forward);
    }

    void enterInTheBoxSearches()
    {
        CFindDialog dlg(nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QSignalSpy spy(&dlg, &CFindDialog::findRequest);
        QTest::keyClicks(dlg.searchBox()->lineEdit(), "Additive");
        // Return searches from the start and saves the text in the history, but it leaves the
        // dialog open, where a plain dialog's default button would close it.
        QTest::keyClick(dlg.searchBox()->lineEdit(), Qt::Key_Return);
        QCOMPARE(dlg.searchBox()->History(), QStringList{"Additive"});
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.last().at(0).toInt(), int(CFindDialog::FindFromStart));
        QVERIFY(dlg.isVisible());
    }

    void historyKeepsSixteenNewestFirst_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Find button") << false;
        QTest::newRow("Enter in the box") << true;
    }
    void historyKeepsSixteenNewestFirst()
    {
        QFETCH(bool, byEnter);
        CFindDialog dlg(nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QLineEdit* edit = dlg.searchBox()->lineEdit();
        for (int i = 1; i <= 17; ++i) {
            const QString text = QString("text %1").arg(i);
            if (byEnter) {
                // keyClicks appends to what the edit already holds, so the previous text is
                // cleared first.
                edit->clear();
                QTest::keyClicks(edit, text);
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                dlg.searchBox()->setEditText(text);
                dlg.findButton()->click();
            }
        }
        QStringList expected;
        for (int i = 17; i >= 2; --i)
            expected << QString("text %1").arg(i);
        // Seventeen distinct searches leave sixteen entries, newest first: text 17 down to text 2,
        // with the oldest dropped. The result is the same whether the button or Return is used.
        QCOMPARE(dlg.searchBox()->History(), expected);
        QCOMPARE(dlg.SearchText(), QString("text 17"));
    }

    void repeatedTextMovesToTheTop()
    {
        CSearchBox box;
        for (const char* text : {"PIN", "Card", "Driver", "Card", "Card", ""})
            box.AddToHistory(text);
        // A repeated text moves to the front instead of being added twice, and an empty text is
        // not kept: PIN, Card, Driver, Card, Card and empty give Card, Driver, PIN.
        QCOMPARE(box.History(), (QStringList{"Card", "Driver", "PIN"}));
    }

    void findText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<int>("position"); // -1: not found
        // Positions are zero-based indexes of the first match, for example PIN at 6 in Enter PIN
        // Number.
        QTest::newRow("exact") << "Enter PIN Number"
                               << "PIN" << false << 6;
        QTest::newRow("case differs") << "Enter PIN Number"
                                      << "pin" << false << -1;
        QTest::newRow("case ignored") << "Enter PIN Number"
                                      << "pin" << true << 6;
        // Ignoring case folds both the text and the search string.
        QTest::newRow("ignored both ways") << "enter pin number"
                                           << "PIN NUM" << true << 6;
        QTest::newRow("first of several") << "abcabc"
                                          << "bc" << false << 1;
        QTest::newRow("at the end") << "Load Arm"
                                    << "Arm" << false << 5;
        QTest::newRow("absent") << "Load Arm"
                                << "Meter" << true << -1;
        QTest::newRow("longer than the text") << "Arm"
                                              << "Arm 1" << false << -1;
        QTest::newRow("empty text") << ""
                                    << "Arm" << true << -1;
        // Case folding must also cover accented letters.
        QTest::newRow("accented letters") << "Débit brut"
                                          << "DÉBIT" << true << 0;
    }
    void findText()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(bool, ignoreCase);
        QFETCH(int, position);
        // An absent value means no match, which covers both a search longer than the text and an
        // empty text.
        const std::optional<qsizetype> found = CFindDialog::FindText(text, search, ignoreCase);
        QCOMPARE(found.has_value(), position >= 0);
        if (found)
            QCOMPARE(int(*found), position);
    }
};

QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
