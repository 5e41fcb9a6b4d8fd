/*
 * Exercises the equation editor: the list view over an equation set, the line dialog, the register
 * chooser and the main frame's Equation menu. ViewEnv loads the equation catalogue into a document
 * and opens a view whose line dialog is replaced by a hook that returns a prepared line or
 * cancels. Lines are built with Line, which runs them through the same parser validation as the
 * dialog, so every fixture line is known to be valid for its set. Tests read results back through
 * PrintRows, the document's line list, the clipboard and the messages collected by the test UI
 * service.
 */
#include "app/CMainFrame.h"
#include "equations/CEquationDlg.h"
#include "equations/CEquationView.h"
#include "equations/ExpressionEdit.h"
#include "equations/ExpressionHighlighter.h"
#include "equations/CEquationDoc.h"
#include "equations/EquationParser.h"
#include "equations/EquationTables.h"
#include "model/DataItemCatalogue.h"
#include "views/CRegisterBrowseDlg.h"

#include "EquationFixtures.h"
#include "GuiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

using namespace velquist;
using velquist::test::EquationItem;

namespace {

// A line of a set from its destination and typed expression, validated in that set.
CEquation Line(const CEquationDoc& set, int row, int index, const std::string& expression)
{
    // The line starts empty; only the destination row and index are set here, and ValidateLine
    // fills the rest from the expression.
    CEquation line;
    line.destination = row;
    line.destinationIndex = std::int16_t(index);
    std::string text;
    if (!EquationParser::ValidateLine(line, expression, set, text))
        qFatal("fixture line does not validate: %s", text.c_str());
    return line;
}

// An equation set over the equation catalogue, and its window, with the line dialog replaced
// by one that answers with a prepared line.
struct ViewEnv {
    test::GuiServices gui;
    CEquationDoc doc;
    std::unique_ptr<CEquationView> view;
    std::optional<CEquation> answer;
    int dialogs = 0;

    ViewEnv()
    {
        // The catalogue is loaded before the document refers to it, so validation in Line can
        // resolve names.
        gui.catalogue.LoadFromBytes(test::EquationCatalogueFile());
        doc.SetCatalogue(&gui.catalogue);
    }
    void Open()
    {
        view = std::make_unique<CEquationView>(doc, gui.services);
        // Replaces the modal line dialog. With no answer set it reports a cancel, and `dialogs`
        // counts calls so tests can prove the dialog was never reached.
        view->editLine = [this](CEquation& line) {
            ++dialogs;
            if (!answer)
                return false;
            line = *answer;
            return true;
        };
    }
    // Rows are the display strings, one per line, in list order.
    QStringList Rows() const { return view->PrintRows(); }
};

} // namespace

class TstEquationView : public QObject {
    Q_OBJECT
private slots:
    void listShowsLinesAndQuestionMarkAfterDefinitionDeleted();
    void limitRefusesInsertAndPaste();
    void insertAndPastePlacement_data();
    void insertAndPastePlacement();
    void moveAndCutKeepListAndDocumentTogether();
    void clipboardCarriesLineByValue();
    void lineDialogDestinationSetsIndex_data();
    void lineDialogDestinationSetsIndex();
    void lineDialogRefusesInvalidLineAndMarksWord();
    void lineDialogRegisterAndShortcuts();
    void chooserKeys_data();
    void chooserKeys();
    void chooserLeavesGroupsOutAndSearches();
    void menuCommandsReachTheView();
};

void TstEquationView::listShowsLinesAndQuestionMarkAfterDefinitionDeleted()
{
    ViewEnv e;
    // TEMPBOOL1 is defined by the first line and used by the second, so deleting the first leaves
    // a use without a definition.
    e.doc.Lines().push_back(Line(e.doc, EquationTables::kTempBool, 1, "TRUE AND FALSE"));
    e.doc.Lines().push_back(Line(e.doc, EquationTables::kFirstDigOut, 1, "TEMPBOOL1 OR ON"));
    e.Open();
    QCOMPARE(e.Rows(), QStringList({"TEMPBOOL1 = TRUE AND FALSE", "DIGOUT1 = TEMPBOOL1 OR ON"}));
    QCOMPARE(e.view->columnWidth(0), CEquationView::kColumnWidth);
    QCOMPARE(e.view->font().family(), QString("System"));

    e.view->SelectRow(0);
    e.view->OnDelete();
    QCOMPARE(e.doc.Lines().size(), std::size_t(1));
    QVERIFY(e.doc.IsModified());
    // The next full update finds the reference without its definition.
    e.doc.UpdateAllViews(0);
    // Only the remaining line is shown, and it now shows "?" because it no longer checks out.
    QCOMPARE(e.Rows(), QStringList({"?"}));

    // Such a line is not sent: the download names it before looking for a controller.
    e.view->OnDumpEquations();
    QCOMPARE(e.gui.ui.messages.size(), std::size_t(1));
    QCOMPARE(e.gui.ui.messages.back(), std::string("Line 1 does not check out (Error 9 - TEMP USED BEFORE "
                                                   "DEFINITION). Correct or delete it before the download."));
    QCOMPARE(e.view->SelectedRow(), 0);
}

void TstEquationView::limitRefusesInsertAndPaste()
{
    ViewEnv e;
    // Fills the set to its limit with valid lines so any further line would exceed it.
    for (std::size_t i = 0; i < CEquationDoc::kMaxLines; ++i)
        e.doc.Lines().push_back(Line(e.doc, EquationTables::kUserBool, 1, "TRUE"));
    e.Open();
    e.answer = Line(e.doc, EquationTables::kUserBool, 2, "FALSE");
    // The clipboard holds a valid line, so the paste is refused for the limit alone and not for
    // bad data.
    QApplication::clipboard()->setMimeData(CEquationView::MimeFor(*e.answer));

    e.view->OnInsertNew();
    e.view->OnEditPaste();
    // Both commands are refused before the dialog opens, each adding one kMaxLinesText message,
    // hence two equal messages and an unchanged, unmodified document.
    QCOMPARE(e.dialogs, 0);
    QCOMPARE(e.doc.Lines().size(), CEquationDoc::kMaxLines);
    QCOMPARE(e.view->topLevelItemCount(), int(CEquationDoc::kMaxLines));
    QVERIFY(!e.doc.IsModified());
    QCOMPARE(e.gui.ui.messages, std::vector<std::string>(2, CEquationView::kMaxLinesText));
}

void TstEquationView::insertAndPastePlacement_data()
{
    QTest::addColumn<bool>("paste");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("expected");
    // A selected value of -1 means no row is selected; with nothing selected, the new line goes
    // first.
    QTest::newRow("insert, nothing selected: first") << false << -1 << 0;
    QTest::newRow("insert after the selected row") << false << 0 << 1;
    QTest::newRow("paste, nothing selected: first") << true << -1 << 0;
    // With two rows and row 1 selected, the pasted line lands at index 2, after the last row.
    QTest::newRow("paste after the last row") << true << 1 << 2;
}

void TstEquationView::insertAndPastePlacement()
{
    QFETCH(bool, paste);
    QFETCH(int, selected);
    QFETCH(int, expected);
    ViewEnv e;
    e.doc.Lines().push_back(Line(e.doc, EquationTables::kUserBool, 1, "TRUE"));
    e.doc.Lines().push_back(Line(e.doc, EquationTables::kUserBool, 2, "FALSE"));
    e.Open();
    const CEquation added = Line(e.doc, EquationTables::kUserFloat, 7, "PI * 2");
    e.view->SelectRow(selected);
    if (paste) {
        QApplication::clipboard()->setMimeData(CEquationView::MimeFor(added));
        // Paste must be enabled as a command before it is run, so the test also covers the
        // enabling rule.
        QVERIFY(e.view->CanRun(Command::EditPaste));
        e.view->OnEditPaste();
    } else {
        e.answer = added;
        e.view->OnInsertNew();
    }
    QCOMPARE(e.doc.Lines().size(), std::size_t(3));
    // Placement is checked three ways: document order, displayed text and the selection, which
    // follows the new line.
    QCOMPARE(e.doc.Lines()[std::size_t(expected)], added);
    QCOMPARE(e.Rows()[expected], QString("USERFLOAT7 = PI * 2"));
    QCOMPARE(e.view->SelectedRow(), expected);
    QVERIFY(e.doc.IsModified());
}

void TstEquationView::moveAndCutKeepListAndDocumentTogether()
{
    ViewEnv e;
    for (int n = 1; n <= 3; ++n)
        e.doc.Lines().push_back(Line(e.doc, EquationTables::kUserBool, n, "TRUE"));
    e.Open();
    e.view->SelectRow(0);
    e.view->OnMoveUp(); // nothing above the first row
    // Moving the first row up changes nothing, so the document stays unmodified.
    QVERIFY(!e.doc.IsModified());
    e.view->OnMoveDown();
    QCOMPARE(e.view->SelectedRow(), 1);
    QCOMPARE(e.Rows(), QStringList({"USERBOOL2 = TRUE", "USERBOOL1 = TRUE", "USERBOOL3 = TRUE"}));
    // Moving a line keeps its own destination index: after row 0 moves down, USERBOOL1 sits at
    // position 1 and still has index 1.
    QCOMPARE(e.doc.Lines()[1].destinationIndex, 1);
    e.view->SelectRow(2);
    e.view->OnMoveDown(); // nothing below the last
    // Moving the last row down is a no-op, so USERBOOL3 keeps index 3 at position 2.
    QCOMPARE(e.doc.Lines()[2].destinationIndex, 3);

    e.view->SelectRow(0);
    e.view->OnEditCut();
    QCOMPARE(e.Rows(), QStringList({"USERBOOL1 = TRUE", "USERBOOL3 = TRUE"}));
    QCOMPARE(e.doc.Lines().size(), std::size_t(2));
    // Cut removes row 0, now USERBOOL2, and puts it on the clipboard, so the line read back has
    // index 2.
    std::optional<CEquation> cut = CEquationView::LineFrom(QApplication::clipboard()->mimeData());
    QVERIFY(cut);
    QCOMPARE(cut->destinationIndex, 2);
}

void TstEquationView::clipboardCarriesLineByValue()
{
    ViewEnv e;
    // A timer line with a register reference, a comparison and NOT, also disabled, so the round
    // trip must keep every field, not just the text.
    CEquation line = Line(e.doc, EquationTables::kFirstTimer + 2, 3, "@68222976 > 2.5 AND NOT OFF");
    line.SetDisabled(true);
    std::unique_ptr<QMimeData> data(CEquationView::MimeFor(line));
    std::optional<CEquation> back = CEquationView::LineFrom(data.get());
    QVERIFY(back);
    QCOMPARE(*back, line);

    // A comment line has no expression to validate, so it is built by hand and only its text is
    // compared.
    CEquation comment;
    comment.destination = EquationTables::kComment;
    comment.text = ";  pump start";
    data.reset(CEquationView::MimeFor(comment));
    QCOMPARE(CEquationView::LineFrom(data.get())->text, comment.text);

    // Bytes that are not a line are no line.
    QMimeData junk;
    // One stray byte in the clipboard format is rejected as no line rather than read as one.
    junk.setData(CEquationView::kClipboardFormat, QByteArray("\x07", 1));
    QVERIFY(!CEquationView::LineFrom(&junk));
}

void TstEquationView::lineDialogDestinationSetsIndex_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("display");
    // Fixed destinations set their own index whatever was typed, so the 9 typed beforehand is
    // replaced, for example by 5 for Timer #5.
    QTest::newRow("timer 5") << "Timer #5 (1 sec)" << 5 << false << "TIMER5 = ";
    QTest::newRow("digital output 4") << "Digital Output #4 (AC)" << 4 << false << "DIGOUT4 = ";
    QTest::newRow("analog output 2") << "Analog I/O #2 Out" << 2 << false << "ANA_OUT2 = ";
    QTest::newRow("user alarm") << "User Alarm" << 0 << false << "Set User Alarm";
    QTest::newRow("not used") << "Not Used <invalid>" << 24 << false << "<NOT USED>";
    // Only the user float destination leaves the index field enabled, and the typed 9 becomes 1.
    QTest::newRow("user float") << "User FLOAT register (accessible via comm, etc.)" << 1 << true << "USERFLOAT1 = ";
}

void TstEquationView::lineDialogDestinationSetsIndex()
{
    QFETCH(QString, description);
    QFETCH(int, index);
    QFETCH(bool, typed);
    QFETCH(QString, display);
    ViewEnv e;
    // With no line given, the dialog starts on its first destination with a result of "TEMPBOOL1 =
    // 0".
    CEquationDlg dlg(std::nullopt, e.doc, e.gui.services);
    QCOMPARE(dlg.destinationList()->count(), EquationTables::kRegisterRows);
    QCOMPARE(dlg.resultField()->text(), QString("TEMPBOOL1 = 0"));
    dlg.expressionField()->setText("TRUE");
    dlg.indexField()->setText("9");
    // The destination is chosen by its displayed description, so a renamed entry makes findText
    // return -1.
    dlg.ChooseDestination(dlg.destinationList()->findText(description));
    QCOMPARE(dlg.indexField()->text().toInt(), index);
    QCOMPARE(dlg.indexField()->isEnabled(), typed);
    QVERIFY2(dlg.resultField()->text().startsWith(display), qPrintable(dlg.resultField()->text()));
}

void TstEquationView::lineDialogRefusesInvalidLineAndMarksWord()
{
    ViewEnv e;
    CEquationDlg dlg(Line(e.doc, EquationTables::kUserBool, 1, "TRUE"), e.doc, e.gui.services);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // On opening, focus goes to the expression field with the existing expression selected, so
    // typing replaces it.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.expressionField()));
    QCOMPARE(dlg.expressionField()->textCursor().selectedText(), QString("TRUE"));

    // A temporary nobody defines: refused on OK, the word marked.
    dlg.expressionField()->setText("true and tempbool4");
    // accept() validates first; on failure the dialog stays visible and its result stays Rejected.
    dlg.accept();
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.expressionField()->text(), QString("TRUE AND TEMPBOOL4"));
    QCOMPARE(dlg.resultField()->text(), QString("Error 9 - TEMP USED BEFORE DEFINITION"));
    // ErrorWord is a start and a length in the upper-cased text: TEMPBOOL4 begins at offset 9 and
    // has 9 characters, giving (9, 9).
    QCOMPARE(dlg.expressionField()->highlighter()->ErrorWord(), std::pair(9, 9));

    // An unknown word in the middle is the one marked.
    dlg.expressionField()->setText("true and usertimer3 or on");
    dlg.accept();
    QCOMPARE(dlg.resultField()->text(), QString("Error 2 - UNRECOGNIZED ENTRY"));
    // USERTIMER3 starts at offset 9 and has 10 characters, giving (9, 10).
    QCOMPARE(dlg.expressionField()->highlighter()->ErrorWord(), std::pair(9, 10));

    // Typed and confirmed with Enter, as a person does.
    dlg.expressionField()->selectAll();
    QTest::keyClicks(dlg.expressionField(), "true and usertimer3 or on");
    QTest::keyClick(dlg.expressionField(), Qt::Key_Return);
    // Enter in the field goes through the same check as accept(), marking the same word.
    QCOMPARE(dlg.expressionField()->highlighter()->ErrorWord(), std::pair(9, 10));

    // A missing operand at the end marks the last operator.
    dlg.expressionField()->setText("TRUE AND");
    QVERIFY(!dlg.Validate());
    // With no operand after it, AND, at offset 5 with length 3, is marked.
    QCOMPARE(dlg.expressionField()->highlighter()->ErrorWord(), std::pair(5, 3));

    dlg.expressionField()->setText("TRUE AND ON");
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Line().text, std::string("USERBOOL1 = TRUE AND ON"));
    // A line that validates clears the mark to (-1, 0) and its full text carries the destination
    // name.
    QCOMPARE(dlg.expressionField()->highlighter()->ErrorWord(), std::pair(-1, 0));
}

void TstEquationView::lineDialogRegisterAndShortcuts()
{
    ViewEnv e;
    CEquationDlg dlg(std::nullopt, e.doc, e.gui.services);
    dlg.expressionField()->setText("5>");
    // The key 0x01150003 is inserted as its decimal value 18153475 after "@", with spaces added
    // around the ">" already typed.
    dlg.InsertRegister(0x01150003); // Input State, element 3
    QCOMPARE(dlg.expressionField()->text(), QString("5 > @18153475"));
    QVERIFY2(dlg.resultField()->text().contains("Input State"), qPrintable(dlg.resultField()->text()));
    // Short keys are padded to seven digits.
    dlg.expressionField()->setText("");
    dlg.InsertRegister(12345);
    // 12345 has five digits, so it is padded with two zeros to seven.
    QCOMPARE(dlg.expressionField()->text(), QString(" @0012345"));

    QCOMPARE(CEquationDlg::ShortcutCaptions().size(), 11 + 17);
    QCOMPARE(ExpressionEdit::kMaxLength, 255);
    dlg.expressionField()->setText(QString(300, 'A'));
    // The field caps input at kMaxLength, so 300 characters are cut to 255.
    QCOMPARE(dlg.expressionField()->text().size(), 255);
}

void TstEquationView::chooserKeys_data()
{
    QTest::addColumn<int>("item"); // index in the catalogue
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("arm");
    QTest::addColumn<int>("armCount");
    QTest::addColumn<uint>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("offsetEnabled");
    QTest::addColumn<bool>("armEnabled");
    // With no elements the offset field is disabled, and the arm field stays enabled; the same
    // item on arm 2 gives 0x14110000 instead of 0x04110000.
    QTest::newRow("no elements, no arms") << 0 << 0 << 1 << 0 << 0x04110000u << "No Offset Used" << false << true;
    QTest::newRow("no elements, arm 2") << 0 << 0 << 2 << 6 << 0x14110000u << "No Offset Used" << false << true;
    QTest::newRow("element 3") << 1 << 3 << 1 << 6 << 0x01150003u << "Digital I/O #: (1 - 8)" << true << false;
    // Asking for element 0 is expected to produce the key for element 1, matching the "(1 - 8)"
    // range in the label.
    QTest::newRow("element 0 becomes 1") << 1 << 0 << 1 << 0 << 0x01150001u << "Digital I/O #: (1 - 8)" << true
                                         << false;
    QTest::newRow("one element") << 2 << 1 << 1 << 6 << 0x01160101u << "Analog I/O #:" << false << false;
}

void TstEquationView::chooserKeys()
{
    QFETCH(int, item);
    QFETCH(int, element);
    QFETCH(int, arm);
    QFETCH(int, armCount);
    QFETCH(uint, key);
    QFETCH(QString, label);
    QFETCH(bool, offsetEnabled);
    QFETCH(bool, armEnabled);
    test::GuiServices gui;
    std::vector<CParam> items = {EquationItem(17, 4, 0, 0, "Gross Volume"), EquationItem(21, 1, 0, 8, "Input State"),
                                 EquationItem(22, 1, 1, 1, "Output Level")};
    gui.catalogue.LoadFromBytes(test::DefinitionFile(items));
    CRegisterBrowseDlg dlg(gui.catalogue, gui.ui, armCount);
    QCOMPARE(dlg.windowTitle(), QString("Select Data Item"));
    dlg.SelectItem(gui.catalogue.items()[std::size_t(item)].get());
    QCOMPARE(dlg.offsetLabel()->text(), label);
    QCOMPARE(dlg.offsetField()->isEnabled(), offsetEnabled);
    // The arm field is present only when the set has arms; with an arm count of 0 it is hidden.
    QCOMPARE(dlg.armField()->isVisibleTo(&dlg), armCount > 0);
    QCOMPARE(dlg.armField()->isEnabled(), armEnabled);
    // Values are set only in enabled fields, so a disabled field keeps its default and the key
    // reflects that.
    if (offsetEnabled)
        dlg.offsetField()->setValue(element);
    if (armEnabled)
        dlg.armField()->setValue(arm);
    QCOMPARE(dlg.Key(), key);
}

void TstEquationView::chooserLeavesGroupsOutAndSearches()
{
    test::GuiServices gui;
    std::vector<CParam> items = {EquationItem(17, 4, 0, 0, "Gross Volume"), EquationItem(17, 0, 0, 0, "Batch Name"),
                                 EquationItem(30, 7, 0, 0, "Timer 1"),      EquationItem(5, 2, 0, 0, "Level"),
                                 EquationItem(0, 2, 0, 0, "Pulse Setup"),   EquationItem(0, 2, 1, 0, "Pulse Count")};
    // The last two items are given explicit codes, 601 and 602, on top of what EquationItem sets.
    items[4].code = 601;
    items[5].code = 602;
    gui.catalogue.LoadFromBytes(test::DefinitionFile(items));
    // Collects the leaf names of every group and sorts them, so the checks do not depend on group
    // order.
    auto names = [](const CRegisterBrowseDlg& dlg) {
        QStringList all;
        for (int g = 0; g < dlg.tree()->topLevelItemCount(); ++g)
            for (int i = 0; i < dlg.tree()->topLevelItem(g)->childCount(); ++i)
                all << dlg.tree()->topLevelItem(g)->child(i)->text(0);
        all.sort();
        return all;
    };
    CRegisterBrowseDlg all(gui.catalogue, gui.ui);
    // Only three of the six items appear, so the chooser leaves the rest out of its tree.
    QCOMPARE(names(all), QStringList({"Batch Name", "Gross Volume", "Pulse Count"}));
    CRegisterBrowseDlg numeric(gui.catalogue, gui.ui, 6, true);
    // The fourth constructor argument narrows the list further, dropping Batch Name.
    QCOMPARE(names(numeric), QStringList({"Gross Volume", "Pulse Count"}));

    // A successful search selects the match, found case-insensitively from "volume", and shows no
    // message.
    QVERIFY(all.Search("volume"));
    QCOMPARE(all.Item()->name, std::string("Gross Volume"));
    QVERIFY(gui.ui.messages.empty());
    // Timer 1 is in the catalogue but not in the tree, so the search fails and shows kNotFoundText
    // once.
    QVERIFY(!all.Search("Timer"));
    QCOMPARE(gui.ui.messages, std::vector<std::string>({CRegisterBrowseDlg::kNotFoundText}));
}

void TstEquationView::menuCommandsReachTheView()
{
    test::GuiServices gui;
    gui.catalogue.LoadFromBytes(test::EquationCatalogueFile());
    CMainFrame frame(gui.services);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The template is looked up by file extension; the file itself does not exist yet.
    const DocumentTemplate* row = frame.templates().ForPath("PUMPS.EQX");
    QVERIFY(row);
    QCOMPARE(row->Filter(), QString("Velquist REZA Equation File (*.EQX)"));
    auto* doc = static_cast<CEquationDoc*>(frame.NewDocument(*row));
    QVERIFY(doc);
    // The new document receives the catalogue from the shared services, so its lines can be
    // validated.
    QCOMPARE(doc->Catalogue(), &gui.catalogue);
    auto* view = qobject_cast<CEquationView*>(frame.mdiArea()->currentSubWindow()->widget());
    QVERIFY(view);
    // The dialog hook is replaced so that Insert adds USERBOOL4 = ON without a modal dialog.
    view->editLine = [&](CEquation& line) {
        line = Line(*doc, EquationTables::kUserBool, 4, "ON");
        return true;
    };

    QMenu* menu = frame.menuBar()->findChild<QMenu*>("EquationMenu");
    QVERIFY(menu && menu->menuAction()->isVisible());
    QVERIFY(!frame.commandAction(Command::EquationRead)->isEnabled()); // no configuration open
    // Delete is enabled only when the set has a line; it turns on after the insert.
    QVERIFY(!frame.commandAction(Command::EquationDelete)->isEnabled());
    frame.commandAction(Command::EquationInsert)->trigger();
    QCOMPARE(doc->Lines().size(), std::size_t(1));
    QVERIFY(frame.commandAction(Command::EquationDelete)->isEnabled());
    QVERIFY(view->isWindowModified());
    // A new set is titled Prog1, and "[*]" is Qt's placeholder for the window-modified marker.
    QCOMPARE(frame.mdiArea()->currentSubWindow()->windowTitle(), QString("Prog1[*]"));
    // One window per set.
    for (QAction* a : frame.findChildren<QAction*>())
        if (a->text() == "&New Window")
            QVERIFY(!a->isEnabled());
    // Other windows hide the set's menu.
    doc->SetModifiedFlag(false);
    frame.mdiArea()->closeAllSubWindows();
    QVERIFY(!menu->menuAction()->isVisible());

    // An .EQX file opens in its own window, titled by its name.
    CEquationDoc saved(&gui.catalogue);
    saved.Lines().push_back(Line(saved, EquationTables::kFirstTimer + 4, 5, "TRUE"));
    // The set is saved to the services' folder and then reopened through the frame, as a user
    // would open a file.
    const std::filesystem::path file = gui.folder() / "PUMPS.EQX";
    std::string error;
    QVERIFY(saved.SaveFile(file, error));
    QVERIFY(frame.OpenFile(QString::fromStdString(file.string())));
    view = qobject_cast<CEquationView*>(frame.mdiArea()->currentSubWindow()->widget());
    QVERIFY(view);
    QCOMPARE(view->PrintRows(), QStringList({"TIMER5 = TRUE"}));
    QCOMPARE(frame.mdiArea()->currentSubWindow()->windowTitle(), QString("PUMPS.EQX[*]"));
    // Opening the file's view makes the Equation menu visible again.
    QVERIFY(menu->menuAction()->isVisible());
}

QTEST_MAIN(TstEquationView)
#include "tst_equationview.moc"
