/*
 * Qt Test cases that drive the card-database window through its public members and key events,
 * then check what the shared CDatabase document holds. ViewEnv fills a new document with
 * InsertSorted, wraps it in a CDatabaseView, and replaces the view's editRecord hook so each test
 * scripts the record dialog's answer and sees which records were opened. The record and HID
 * dialogs are built directly against test::GuiServices, whose ui collects messages and beeps
 * instead of showing them. The last case goes through CMainFrame to show that menu commands,
 * saving and reopening a .3DB file all reach the view.
 */
#include "app/CFindDialog.h"
#include "app/CMainFrame.h"
#include "app/CSearchBox.h"
#include "database/CDatabase.h"
#include "database/CDatabaseEditDlg.h"
#include "database/CDatabaseView.h"
#include "database/CHIDFormatDlg.h"
#include "database/DatabaseRecord.h"
#include "database/HidKey.h"

#include "GuiServices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <fstream>

using namespace velquist;

namespace {

// A database and its window, with the record dialog replaced by one that answers with a
// prepared record and keeps what it was opened on.
struct ViewEnv {
    // Declared first so it is built before doc and view, which are handed its ui and services.
    test::GuiServices gui;
    CDatabase doc{&gui.ui};
    // Held by pointer so the view can be created in the constructor body, after the records are in
    // the document.
    std::unique_ptr<CDatabaseView> view;
    // Returned by the replacement dialog; left empty it acts as Cancel, so the first test sees no
    // record added after Enter.
    std::optional<std::string> answer;
    // Every record text the view handed to editRecord, in call order; the empty row hands over "".
    std::vector<std::string> opened;

    // Records are taken by value so each one can be moved into the document.
    explicit ViewEnv(std::vector<std::string> records = {})
    {
        doc.OnNewDocument();
        for (std::string& r : records)
            doc.InsertSorted(std::move(r));
        // The view is built after the inserts, so its first rows already show the records in
        // sorted order.
        view = std::make_unique<CDatabaseView>(doc, gui.services);
        view->editRecord = [this](const std::string& record) {
            opened.push_back(record);
            return answer;
        };
    }
    QStringList Column(int c) const
    {
        QStringList cells;
        for (int r = 0; r < view->rowCount(); ++r)
            cells << (view->item(r, c) ? view->item(r, c)->text() : QString("<none>"));
        return cells;
    }
    // Sends a press and release of one key to the view, the same path a user's keystroke takes.
    void Key(int key) { QTest::keyClick(view.get(), Qt::Key(key)); }
};

} // namespace

// Qt Test runs these private slots one after another in declaration order, each on fresh objects.
class TstDatabaseView : public QObject {
    Q_OBJECT
private slots:
    void newDatabaseShowsOneEmptyRowAndEnterOpensAnEmptyDialog();
    void columnsShowKeyCardNumberPinAndFields();
    void columnWidthsFollowTheClientWidth();
    void editAndAddKeepTheRecordsSorted();
    void deleteOnTheEmptyRowBeeps();
    void dialogChecks_data();
    void dialogChecks();
    void hidEntryBuildsTheKey();
    void findSearchesWholeRecords();
    void importsCardsFromCsvAndNamesTheRefusedRows();
    void printsToPdf();
    void menuCommandsReachTheView();
};

void TstDatabaseView::newDatabaseShowsOneEmptyRowAndEnterOpensAnEmptyDialog()
{
    ViewEnv e;
    // A new database has no records, but it still shows one row: the empty row, used for adding.
    QCOMPARE(e.view->rowCount(), 1);
    QCOMPARE(e.view->SelectedRow(), 0);
    QCOMPARE(e.view->columnCount(), 6);
    QStringList headers;
    for (int c = 0; c < 6; ++c)
        headers << e.view->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"ID Number", "HID #", "PIN", "Field #1", "Field #2", "Field #3"}));
    // Return on the empty row opens the dialog on an empty record; with no answer set, the dialog
    // is cancelled.
    e.Key(Qt::Key_Return);
    QCOMPARE(e.opened, std::vector<std::string>{""});
    QCOMPARE(e.doc.Records().size(), std::size_t(0)); // cancel changes nothing
    QVERIFY(!e.doc.IsModified());
}

void TstDatabaseView::columnsShowKeyCardNumberPinAndFields()
{
    // Records are stored as key, three fields, then the PIN, and they are given here out of key
    // order.
    ViewEnv e({"00307FFFF,Erik Sand,Night,,9999", "003070000,Anders Holm,Depot,Bay 2,1234", "1AB,M\xFCller,,,0042"});
    // Rows come out sorted by key, with the empty row last.
    QCOMPARE(e.Column(0), QStringList({"003070000", "00307FFFF", "1AB", ""}));
    // The HID column is derived from the key: "003070000" shows 0 and "00307FFFF" shows 65535,
    // while the short key "1AB" shows nothing.
    QCOMPARE(e.Column(1), QStringList({"0", "65535", "", ""}));
    // The PIN is moved from the end of the record to the third column, and leading zeros such as
    // "0042" are kept.
    QCOMPARE(e.Column(2), QStringList({"1234", "9999", "0042", ""}));
    QCOMPARE(e.Column(3), QStringList({"Anders Holm", "Erik Sand", QString::fromUtf8("Müller"), ""}));
    QCOMPARE(e.Column(5), QStringList({"Bay 2", "", "", ""}));
    QCOMPARE(e.view->SelectedRow(), 3); // the empty row is selected
}

void TstDatabaseView::columnWidthsFollowTheClientWidth()
{
    ViewEnv e({"003070000,Anders Holm,Depot,Bay 2,1234"});
    // The view must be shown and exposed so that its viewport has a real width to divide.
    e.view->resize(1000, 400);
    e.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(e.view.get()));
    const int w = e.view->viewport()->width();
    // Worked example for a viewport 980 wide: 98, 61, 61, 245, 245, and the last column gets the
    // rest, 980 - 98 - 122 - 490 = 270.
    QCOMPARE(e.view->columnWidth(0), w / 10);
    QCOMPARE(e.view->columnWidth(1), w / 16);
    QCOMPARE(e.view->columnWidth(2), w / 16);
    QCOMPARE(e.view->columnWidth(3), w / 4);
    QCOMPARE(e.view->columnWidth(4), w / 4);
    QCOMPARE(e.view->columnWidth(5), w - w / 10 - 2 * (w / 16) - 2 * (w / 4));
}

void TstDatabaseView::editAndAddKeepTheRecordsSorted()
{
    ViewEnv e({"B1,,,,0001", "C3,,,,0003"});
    // Add through the empty row.
    e.view->SelectRow(2);
    e.answer = "A2,,,,0002";
    // The keypad Enter key opens the dialog just as Return does.
    e.Key(Qt::Key_Enter);
    QCOMPARE(e.doc.Records(), (std::vector<std::string>{"A2,,,,0002", "B1,,,,0001", "C3,,,,0003"}));
    QCOMPARE(e.Column(0), QStringList({"A2", "B1", "C3", ""}));
    QVERIFY(e.doc.IsModified());
    QCOMPARE(e.view->SelectedRow(), 3); // after a rebuild the empty row is selected
    // Edit: the record moves to its sorted place.
    e.view->SelectRow(0);
    e.answer = "D4,,,,0004";
    // The double-click signal is emitted directly, so no mouse event is needed.
    emit e.view->cellDoubleClicked(0, 0);
    // An edit opens the dialog on the selected row's record.
    QCOMPARE(e.opened.back(), std::string("A2,,,,0002"));
    // A2 is replaced by D4, which then sorts to the end.
    QCOMPARE(e.Column(0), QStringList({"B1", "C3", "D4", ""}));
    // A second window on the same document follows.
    CDatabaseView other(e.doc, e.gui.services);
    e.view->SelectRow(0);
    e.Key(Qt::Key_Delete);
    // Deleting B1 leaves C3 and D4, so the other view shows 2 records plus the empty row.
    QCOMPARE(other.rowCount(), 3);
}

void TstDatabaseView::deleteOnTheEmptyRowBeeps()
{
    ViewEnv e({"B1,,,,0001"});
    // With one record, the rebuilt view selects row 1, the empty row, so Clear is not offered.
    QVERIFY(!e.view->CanRun(Command::DatabaseClear));
    e.Key(Qt::Key_Delete);
    // Delete on the empty row only beeps; nothing is removed and the document stays unmodified.
    QCOMPARE(e.gui.ui.beeps, 1);
    QCOMPARE(e.doc.Records().size(), std::size_t(1));
    QVERIFY(!e.doc.IsModified());
    e.view->SelectRow(0);
    QVERIFY(e.view->CanRun(Command::DatabaseClear));
    // Clear through the command path removes the selected record without a beep.
    e.view->Run(Command::DatabaseClear);
    QCOMPARE(e.doc.Records().size(), std::size_t(0));
    QCOMPARE(e.gui.ui.beeps, 1);
    // Only the empty row is left.
    QCOMPARE(e.view->rowCount(), 1);
}

void TstDatabaseView::dialogChecks_data()
{
    // Each row types a key, PIN, field 1 and field 3 into the dialog; "message" is the one message
    // expected on OK (empty means accepted), and "record" is the record text expected when
    // accepted.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("field1");
    QTest::addColumn<QString>("field3");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("record");
    // The key is upper-cased and the PIN is padded to four digits: "ab12" and "7" give
    // "AB12,...,0007".
    QTest::newRow("taken, upper-cased") << "ab12"
                                        << "7"
                                        << "Smith"
                                        << ""
                                        << ""
                                        << "AB12,Smith,,,0007";
    // Counting the key, the fields and the four PIN digits, 60 + 10 + 4 = 74 is accepted; one more
    // character in field 3 gives 75, which is refused below.
    QTest::newRow("74 characters") << QString(60, 'A') << "1" << QString(10, 'x') << ""
                                   << "" << QString(60, 'A') + "," + QString(10, 'x') + ",,,0001";
    QTest::newRow("75 characters") << QString(60, 'A') << "1" << QString(10, 'x') << "y" << DatabaseRecord::kTooLongText
                                   << "";
    // A key of spaces only counts as empty.
    QTest::newRow("empty key") << "  "
                               << "1"
                               << ""
                               << "" << DatabaseRecord::kKeyEmptyText << "";
    QTest::newRow("letter G") << "12G"
                              << "1"
                              << ""
                              << "" << DatabaseRecord::kKeyNotHexText << "";
    // 10000 is one above the largest four-digit PIN.
    QTest::newRow("PIN range") << "12"
                               << "10000"
                               << ""
                               << "" << DatabaseRecord::kPinRangeText << "";
    // Field 3 is a multi-line editor, so a line break can reach the checks and is refused like a
    // separator.
    QTest::newRow("line break in field 3") << "12"
                                           << "1"
                                           << ""
                                           << "a\nb" << DatabaseRecord::kSeparatorText << "";
    QTest::newRow("not in the code page")
        << "12"
        << "1" << QString::fromUtf8("中") << "" << DatabaseRecord::kCharacterText << "";
}

void TstDatabaseView::dialogChecks()
{
    QFETCH(QString, key);
    QFETCH(QString, pin);
    QFETCH(QString, field1);
    QFETCH(QString, field3);
    QFETCH(QString, message);
    QFETCH(QString, record);
    test::GuiServices gui;
    // An empty record opens with the PIN shown as "0".
    CDatabaseEditDlg dlg("", gui.ui, QFont());
    QCOMPARE(dlg.windowTitle(), QString("Edit Database Record"));
    QCOMPARE(dlg.pinEdit()->text(), QString("0"));
    dlg.keyEdit()->setText(key);
    dlg.pinEdit()->setText(pin);
    dlg.field1Edit()->setText(field1);
    dlg.field3Edit()->setPlainText(field3);
    // accept() runs the checks; on refusal the dialog shows exactly one message and is not
    // accepted.
    dlg.accept();
    if (message.isEmpty()) {
        QVERIFY(gui.ui.messages.empty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(dlg.Record()), record);
    } else {
        QCOMPARE(gui.ui.messages, std::vector<std::string>{message.toStdString()});
        QVERIFY(dlg.result() != QDialog::Accepted);
    }
}

void TstDatabaseView::hidEntryBuildsTheKey()
{
    test::GuiServices gui;
    // The facility, card and extended values are all taken from the default key.
    CHIDFormatDlg dlg(HidKey::kDefaultKey, gui.ui);
    QCOMPARE(dlg.windowTitle(), QString("HID Card Data Encoding"));
    QCOMPARE(dlg.facilityEdit()->text(), QString("7"));
    QCOMPARE(dlg.cardEdit()->text(), QString("0"));
    QCOMPARE(dlg.extendedEdit()->text(), QString("3")); // recomputed, not read
    QVERIFY(dlg.extendedEdit()->isReadOnly());
    QVERIFY(!dlg.bits37Button()->isEnabled());
    // Changing the facility rebuilds both the extended value and the key.
    dlg.facilityEdit()->setText("3");
    QCOMPARE(dlg.extendedEdit()->text(), QString("2"));
    QCOMPARE(dlg.Key(), QString("002030000"));
    dlg.facilityEdit()->setText("0");
    // Worked example: facility 0 shows as "00", and card 4096 shows as hex "1000" in the last four
    // places.
    dlg.cardEdit()->setText("4096");
    QCOMPARE(dlg.Key(), QString("003001000"));
    // 65536 is one above the card range, so OK is refused with the range message.
    dlg.cardEdit()->setText("65536");
    dlg.accept();
    QCOMPARE(gui.ui.messages, std::vector<std::string>{"Please enter an integer between 0 and 65535."});
    QVERIFY(dlg.result() != QDialog::Accepted);

    // The record dialog hands its key over (the default when empty) and takes the built one.
    CDatabaseEditDlg edit("", gui.ui, QFont());
    QString given;
    // The hook takes the place of the HID dialog: it receives the key in the record dialog and
    // returns the key to put there.
    edit.enterHid = [&](const QString& key) {
        given = key;
        return std::optional<QString>("003070000");
    };
    edit.hidButton()->click();
    QCOMPARE(given, QString(HidKey::kDefaultKey));
    QCOMPARE(edit.keyEdit()->text(), QString("003070000"));
}

void TstDatabaseView::findSearchesWholeRecords()
{
    ViewEnv e({"1,Anders,North,,0001", "2,Berit,South,,0002", "3,Carl,North,,0003"});
    // OnFind creates the modeless find dialog, and findDialog() returns it.
    e.view->OnFind();
    CFindDialog* find = e.view->findDialog();
    QVERIFY(find);
    QCOMPARE(find->windowTitle(), QString("Search for Text"));
    // With Ignore Case on, "north" matches records 0 and 2.
    find->searchBox()->setEditText("north");
    find->ignoreCaseBox()->setChecked(true);
    find->findButton()->click();
    QCOMPARE(e.view->SelectedRow(), 0);
    find->findNextButton()->click();
    QCOMPARE(e.view->SelectedRow(), 2);
    // LastFound is static, so the last match position is not tied to one view.
    QCOMPARE(CDatabaseView::LastFound(), 2);
    // There is no match after row 2, so one "Text Not Found" message is shown and the search does
    // not wrap.
    find->findNextButton()->click();
    QCOMPARE(e.gui.ui.messages, std::vector<std::string>{"Text Not Found"});
    // Backward from the last record; case matters without Ignore Case; the PIN is searched too.
    find->backwardButton()->setChecked(true);
    find->ignoreCaseBox()->setChecked(false);
    // "000" is in every PIN, so searching backward finds the last record first.
    find->searchBox()->setEditText("000");
    find->findButton()->click();
    QCOMPARE(e.view->SelectedRow(), 2);
    find->searchBox()->setEditText("north");
    // With case now significant, "north" misses "North", and a second message is added.
    find->findButton()->click();
    QCOMPARE(e.gui.ui.messages.size(), std::size_t(2));
}

void TstDatabaseView::importsCardsFromCsvAndNamesTheRefusedRows()
{
    ViewEnv e({"B1,,,,0001"});
    const auto csv = e.gui.folder() / "cards.csv";
    std::ofstream(csv) << "PIN,ID Number,Name\n42,a2,Smith\n1,XYZ,Jones\n";
    // The hook returns the path in place of a file dialog.
    e.view->chooseCsvFile = [&] { return QString::fromStdString(csv.string()); };
    QVERIFY(e.view->CanRun(Command::DatabaseImportCsv));
    e.view->Run(Command::DatabaseImportCsv);
    // "a2" becomes key "A2", Name goes to field 1 and PIN 42 is padded to "0042"; the new record
    // sorts before B1.
    QCOMPARE(e.doc.Records(), (std::vector<std::string>{"A2,Smith,,,0042", "B1,,,,0001"}));
    QVERIFY(e.doc.IsModified());
    QCOMPARE(e.Column(0), QStringList({"A2", "B1", ""}));
    QCOMPARE(e.gui.ui.messages,
             std::vector<std::string>{std::string("1 cards imported.\n1 rows were refused:\nline 3: ") +
                                      DatabaseRecord::kKeyNotHexText});
    // A file that cannot be read imports nothing.
    std::ofstream(csv) << "ID Number,Phone\n1,2\n";
    // With no usable columns, the two records stay and a message names the file.
    e.view->Run(Command::DatabaseImportCsv);
    QCOMPARE(e.doc.Records().size(), std::size_t(2));
    QVERIFY(QString::fromStdString(e.gui.ui.messages.back()).startsWith("No cards were imported from "));
}

void TstDatabaseView::printsToPdf()
{
    // Counts the pages a layout asks for.
    struct CountingWriter : QPdfWriter {
        using QPdfWriter::QPdfWriter;
        // Each page break the layout asks for is counted before the real writer adds the page.
        bool newPage() override
        {
            ++pages;
            return QPdfWriter::newPage();
        }
        // Starts at 1, because the first page exists before any newPage call.
        int pages = 1;
    };
    std::vector<std::string> records;
    for (int i = 0; i < 56; ++i)
        records.push_back(QString("%1,Driver %1,Depot,,0001").arg(i, 4, 16, QChar('0')).toStdString());
    ViewEnv e(records);
    e.doc.SetTitle("CARDS");
    // The heading starts with the document title followed by " - ".
    QVERIFY(e.view->PrintHeading().startsWith("CARDS - "));
    QVERIFY(e.view->PrintHeading().endsWith(' '));
    const QString pdf = QString::fromStdString((e.gui.folder() / "cards.pdf").string());
    CountingWriter writer(pdf);
    QVERIFY(e.view->Render(writer));
    // 56 records at 55 lines a page gives one full page plus one line, so exactly one page break.
    QCOMPARE(writer.pages, 2); // 55 lines a page
    QVERIFY(QFileInfo(pdf).size() > 0);
}

void TstDatabaseView::menuCommandsReachTheView()
{
    test::GuiServices gui;
    CMainFrame frame(gui.services);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The template is chosen by the file's extension.
    const DocumentTemplate* row = frame.templates().ForPath("CARDS.3DB");
    QVERIFY(row);
    QCOMPARE(row->Filter(), QString("Velquist REZA Database File (*.3DB)"));
    // NewDocument opens an MDI subwindow holding the new view.
    auto* doc = static_cast<CDatabase*>(frame.NewDocument(*row));
    QVERIFY(doc);
    QVERIFY(frame.mdiArea()->currentSubWindow());
    QCOMPARE(doc->Name(), std::string("New Database"));
    // "[*]" is Qt's placeholder for the modified mark in a window title.
    QCOMPARE(frame.mdiArea()->currentSubWindow()->windowTitle(), QString("DDB_1[*]"));
    auto* view = qobject_cast<CDatabaseView*>(frame.mdiArea()->currentSubWindow()->widget());
    QVERIFY(view);
    QVERIFY(frame.commandAction(Command::DatabaseFind)->isVisible());
    QVERIFY(!frame.commandAction(Command::DatabaseClear)->isEnabled()); // the empty row
    QVERIFY(!frame.commandAction(Command::ReadAll)->isEnabled()); // no configuration open
    QVERIFY(!frame.commandAction(Command::DumpAll)->isEnabled());
    QVERIFY(!frame.commandAction(Command::ReadSelection)->isEnabled());
    // The database window offers no second window on the same document.
    for (QAction* a : frame.findChildren<QAction*>())
        if (a->text() == "&New Window")
            QVERIFY(!a->isEnabled());
    view->editRecord = [](const std::string&) { return std::optional<std::string>("1AB,,,,0000"); };
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(doc->Records().size(), std::size_t(1));
    view->SelectRow(0);
    QVERIFY(frame.commandAction(Command::DatabaseClear)->isEnabled());

    // Saved and opened again as a .3DB file.
    const std::filesystem::path file = gui.folder() / "CARDS.3DB";
    std::string error;
    QVERIFY(doc->SaveFile(file, error));
    // The modified flag is cleared so that closing the window does not ask to save.
    doc->SetModifiedFlag(false);
    frame.mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed document goes
    // The Find command is hidden once no database view is open.
    QVERIFY(!frame.commandAction(Command::DatabaseFind)->isVisible());
    QVERIFY(frame.OpenFile(QString::fromStdString(file.string())));
    QVERIFY(frame.mdiArea()->currentSubWindow());
    view = qobject_cast<CDatabaseView*>(frame.mdiArea()->currentSubWindow()->widget());
    QVERIFY(view);
    QCOMPARE(view->item(0, 0)->text(), QString("1AB"));
    // The reopened window is titled with the file name.
    QCOMPARE(frame.mdiArea()->currentSubWindow()->windowTitle(), QString("CARDS.3DB[*]"));
}

// QTEST_MAIN supplies main(), creating the application object and running the slots.
QTEST_MAIN(TstDatabaseView)
#include "tst_databaseview.moc"
