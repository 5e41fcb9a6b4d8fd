// The report layout: paste over an entry, a cancelled new entry, a value edited onto an
// option-list item, right clicks inside and past the grid, entries placed on their cells,
// plain-text paste, undo and redo of a delete and of a move, drops that move or copy, and the
// printed sample.
#include "reports/CReport.h"
#include "reports/CReportView.h"
#include "reports/ReportEntryButton.h"

#include "GuiServices.h"
#include "ReportFixtures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace velquist;
using namespace velquist::test;

class TstReportView : public QObject {
    Q_OBJECT
private slots:
    void pasteOverAnEntryIsRefused();
    void cancelledNewEntryLeavesTheReportUnchanged();
    void valueOntoAnOptionListItemBecomesItsOptionText();
    void rightClickInsideAndPastTheGrid();
    void entriesSitOnTheirCells();
    void plainTextPastesAsUserText();
    void deleteAndMoveAreUndoneAndRedone();
    void dragMovesOrCopiesAnEntry();
    void printedSampleHoldsTheHeaderAndTheTicket();
};

namespace {

struct Fixture {
    // services is declared before report, so the report gets the catalogue's address before the
    // body loads the catalogue.
    Fixture() : report(&services.catalogue)
    {
        services.catalogue.LoadFromBytes(ReportCatalogueFile());
        report.OnNewDocument();
    }
    // Joins each entry's text with ";" in the report's order, e.g. "A;B;".
    std::string Texts() const
    {
        std::string s;
        for (const auto& e : report.GetEntries())
            s += e->text + ";";
        return s;
    }
    GuiServices services;
    CReport report;
};

} // namespace

void TstReportView::pasteOverAnEntryIsRefused()
{
    Fixture f;
    f.report.AddEntry(TextEntry(0, 0, "TOP"));
    CReportView view(f.report, f.services.services);
    QApplication::clipboard()->setMimeData(CReportView::MimeFor(ReportItem(5, 5, "copied")));
    QVERIFY(view.CanPaste());
    // The paste is refused with kPasteOverText as the only message. The report still holds only
    // "TOP", and no undo step is recorded.
    view.OnEditPaste();
    QVERIFY(f.services.ui.messages == std::vector<std::string>{CReportView::kPasteOverText});
    QCOMPARE(f.Texts(), std::string("TOP;"));
    QCOMPARE(view.undoStack().count(), 0);

    // Anywhere free it goes in at that cell, with the copied text.
    view.PasteAt(QPoint(3, 2));
    ReportItem* pasted = f.report.FindEntryAt(2, 3);
    QVERIFY(pasted);
    QCOMPARE(pasted->text, std::string("copied"));
    QVERIFY(f.report.IsModified());
}

void TstReportView::cancelledNewEntryLeavesTheReportUnchanged()
{
    Fixture f;
    f.report.AddEntry(TextEntry(4, 4, "kept"));
    CReportView view(f.report, f.services.services);
    int dialogs = 0;
    ReportItem offered(9, 9, "");
    view.editEntry = [&](ReportItem& e) -> bool {
        ++dialogs;
        offered = e;
        return false;
    };
    view.OnInsertNew();
    QCOMPARE(dialogs, 1);
    QCOMPARE(offered.text, std::string("New Item"));
    QCOMPARE(offered.line, 0);
    QCOMPARE(offered.itemType, int(ReportItem::UserText));
    QCOMPARE(f.Texts(), std::string("kept;"));
    QVERIFY(!f.report.IsModified());
    QCOMPARE(view.undoStack().count(), 0);

    view.editEntry = [](ReportItem&) { return true; };
    view.InsertNewAt(QPoint(7, 3));
    QVERIFY(f.report.FindEntryAt(3, 7));
    QCOMPARE(view.FocusedEntry(), f.report.FindEntryAt(3, 7));
}

void TstReportView::valueOntoAnOptionListItemBecomesItsOptionText()
{
    Fixture f;
    ReportItem& entry =
        f.report.AddEntry(ValueEntry(1, 0, ReportKeys::MeterFlowRate(1), "%8.2f", f.services.catalogue));
    CReportView view(f.report, f.services.services);
    view.editEntry = [](ReportItem& e) {
        e.dataItemKey = ReportKeys::BayStatus();
        e.format = "%s";
        return true;
    };
    // Changing a value entry's item to BayStatus with "%s" turns it into DataValueText, linked to
    // the "Bay Status" item.
    view.EditEntry(entry);
    ReportItem* edited = f.report.FindEntryAt(1, 0);
    QVERIFY(edited);
    QCOMPARE(edited->itemType, int(ReportItem::DataValueText));
    QVERIFY(edited->dataItem && edited->dataItem->name == "Bay Status");
}

void TstReportView::rightClickInsideAndPastTheGrid()
{
    Fixture f;
    f.report.SetPageSize(10, 5);
    f.report.AddEntry(TextEntry(0, 0, "AB"));
    CReportView view(f.report, f.services.services);
    view.resize(800, 600);
    const QSize cell = view.CellSize();
    // Past the last column, and below the last line.
    QVERIFY(!view.ContextMenuAt(QPoint(cell.width() * 10 + 1, cell.height())));
    QVERIFY(!view.ContextMenuAt(QPoint(cell.width(), cell.height() * 5 + 1)));
    // Inside: the grid's menu ending in the place, 1-based and disabled.
    QMenu* menu = view.ContextMenuAt(QPoint(cell.width() * 3 + 1, cell.height() * 2 + 1));
    QVERIFY(menu);
    const auto actions = menu->actions();
    QCOMPARE(actions.front()->text(), QString("&Insert New Here..."));
    QCOMPARE(actions.back()->text(), QString("{Line 3, Col 4}"));
    QVERIFY(!actions.back()->isEnabled());
    // The test deletes each menu it gets back.
    delete menu;
    // On an entry: the entry's menu.
    QMenu* entryMenu = view.ContextMenuAt(QPoint(1, 1));
    QVERIFY(entryMenu);
    QCOMPARE(entryMenu->actions().front()->text(), QString("&Properties..."));
    delete entryMenu;
}

void TstReportView::entriesSitOnTheirCells()
{
    Fixture f;
    const ReportItem& entry = f.report.AddEntry(TextEntry(3, 5, "TOTAL"));
    CReportView view(f.report, f.services.services);
    view.resize(800, 600);
    const QSize cell = view.CellSize();
    ReportEntryButton* button = view.ButtonFor(&entry);
    QVERIFY(button);
    QCOMPARE(button->geometry(), QRect(5 * cell.width(), 3 * cell.height(), 5 * cell.width() + 2, cell.height() + 2));
    QCOMPARE(button->text(), QString("TOTAL"));
    QCOMPARE(view.PlaceAt(QPoint(5 * cell.width() + 1, 3 * cell.height() + 1)), QPoint(5, 3));
}

void TstReportView::plainTextPastesAsUserText()
{
    Fixture f;
    CReportView view(f.report, f.services.services);
    QApplication::clipboard()->setText("Two\r\nlines");
    view.OnEditPaste();
    ReportItem* pasted = f.report.FindEntryAt(0, 0);
    QVERIFY(pasted);
    QCOMPARE(pasted->itemType, int(ReportItem::UserText));
    // Each of CR and LF becomes a blank, so "Two\r\nlines" becomes "Two  lines" with two blanks;
    // it is placed at (0, 0) as a user text.
    QCOMPARE(pasted->text, std::string("Two  lines"));
}

void TstReportView::deleteAndMoveAreUndoneAndRedone()
{
    Fixture f;
    f.report.AddEntry(TextEntry(0, 0, "A"));
    f.report.AddEntry(TextEntry(2, 0, "B"));
    CReportView view(f.report, f.services.services);

    view.FocusEntry(f.report.FindEntryAt(0, 0));
    // Deleting the focused entry and then undoing puts "A" back before "B". Redo removes it again,
    // and the last undo restores it for the move below.
    view.OnDelete();
    QCOMPARE(f.Texts(), std::string("B;"));
    view.undoStack().undo();
    QCOMPARE(f.Texts(), std::string("A;B;"));
    view.undoStack().redo();
    QCOMPARE(f.Texts(), std::string("B;"));
    view.undoStack().undo();

    // A move is an edit of the place.
    view.editEntry = [](ReportItem& e) {
        e.line = 5;
        e.column = 9;
        return true;
    };
    view.EditEntry(*f.report.FindEntryAt(2, 0));
    QVERIFY(f.report.FindEntryAt(5, 9));
    QVERIFY(!f.report.FindEntryAt(2, 0));
    // Undoing the edit takes the entry back from (5, 9) to (2, 0).
    view.undoStack().undo();
    QVERIFY(f.report.FindEntryAt(2, 0));
    QVERIFY(!f.report.FindEntryAt(5, 9));
    QCOMPARE(f.Texts(), std::string("A;B;"));
}

void TstReportView::dragMovesOrCopiesAnEntry()
{
    Fixture f;
    f.report.SetPageSize(20, 10);
    f.report.AddEntry(TextEntry(0, 0, "A"));
    f.report.AddEntry(TextEntry(2, 0, "B"));
    CReportView view(f.report, f.services.services);
    ReportItem* a = f.report.FindEntryAt(0, 0);
    std::unique_ptr<QMimeData> data(CReportView::MimeFor(*a));

    // Moved onto a free cell, as one step that undo takes back.
    QVERIFY(view.DropAt(QPoint(9, 4), data.get(), Qt::MoveAction, a));
    QVERIFY(!f.report.FindEntryAt(0, 0));
    QCOMPARE(f.report.FindEntryAt(4, 9)->text, std::string("A"));
    view.undoStack().undo();
    QVERIFY(f.report.FindEntryAt(0, 0));
    QVERIFY(!f.report.FindEntryAt(4, 9));

    // Onto another entry or past the grid nothing is dropped.
    a = f.report.FindEntryAt(0, 0);
    // (0, 2) is the cell of "B", and column 20 lies past columns 0 to 19, so both drops are
    // refused and nothing changes.
    QVERIFY(!view.DropAt(QPoint(0, 2), data.get(), Qt::MoveAction, a));
    QVERIFY(!view.DropAt(QPoint(20, 1), data.get(), Qt::MoveAction, a));
    QCOMPARE(f.Texts(), std::string("A;B;"));

    // Ctrl copies; plain text from elsewhere becomes a user text.
    QVERIFY(view.DropAt(QPoint(5, 5), data.get(), Qt::CopyAction, a));
    QCOMPARE(f.Texts(), std::string("A;B;A;"));
    QMimeData text;
    text.setText("X\nY");
    QVERIFY(view.DropAt(QPoint(0, 7), &text, Qt::MoveAction, nullptr));
    QCOMPARE(f.report.FindEntryAt(7, 0)->text, std::string("X Y"));
}


void TstReportView::printedSampleHoldsTheHeaderAndTheTicket()
{
    Fixture f;
    f.report.SetTitle("TICKET.RPX");
    f.report.AddEntry(TextEntry(0, 0, "DELIVERY TICKET"));
    f.report.AddEntry(TextEntry(2, 4, "GROSS"));
    f.report.AddEntry(TextEntry(2, 20, "NET"));
    CReportView view(f.report, f.services.services);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("sample.pdf"));
    // The sample is printed to a PDF file and read back with pdftotext -layout, which keeps the
    // horizontal spacing; the test is skipped when pdftotext isn't installed.
    QVERIFY(view.PrintTo(printer, false));
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QProcess run;
    run.start(pdftotext, {"-layout", dir.filePath("sample.pdf"), "-"});
    QVERIFY(run.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split('\n');
    QVERIFY(lines.size() > 4);
    // The header line is the title and " Sample - Printed ", then a month name, a two-digit day, a
    // four-digit year and an hh:mm time.
    QVERIFY2(lines[0].contains(QRegularExpression("^TICKET\\.RPX Sample - Printed [A-Z][a-z]+ \\d\\d, \\d{4} \\d\\d:\\d\\d")),
             qPrintable(lines[0]));
    // The ticket's lines in order, the entries of a line apart as on the grid.
    QStringList body;
    for (int i = 1; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            body << lines[i].trimmed();
    QCOMPARE(body.value(0), QString("DELIVERY TICKET"));
    // GROSS starts at column 4 and NET at column 20, leaving columns 9 to 19 between them; only at
    // least 4 blanks are required.
    QVERIFY2(body.value(1).contains(QRegularExpression("^GROSS\\s{4,}NET$")), qPrintable(body.value(1)));
}

QTEST_MAIN(TstReportView)
#include "tst_reportview.moc"
