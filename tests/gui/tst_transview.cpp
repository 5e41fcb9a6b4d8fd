/*
 * Drives the translation view over a translation document the way a person would. It covers the
 * two-column list of literals and translations, find in both directions and from the cursor, the
 * reset word, editing a row through a replaceable edit callback, the font the character set picks,
 * printing, and the main frame opening an old-revision file. Each test builds a ViewEnv, fills or
 * loads the document's texts first, and only then calls Open, because the list is built from the
 * texts at OnInitialUpdate. Messages the view shows pile up in gui.ui.messages, so a test reads
 * the last one to see what the person was told.
 */
#include "app/CFindDialog.h"
#include "app/CMainFrame.h"
#include "app/CSearchBox.h"
#include "archive/ArchiveWriter.h"
#include "document/CFileHeader.h"
#include "platform/FileIo.h"
#include "translations/CTextEditDlg.h"
#include "translations/CTransOptions.h"
#include "translations/CTransView.h"
#include "translations/CTranslation.h"

#include "GuiServices.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

using namespace velquist;

namespace {

// A translation and its window, the list built.
struct ViewEnv {
    // Declared first so it outlives doc and view: members are destroyed in reverse order of
    // declaration, and both are built over its ui and services.
    test::GuiServices gui;
    CTranslation doc{&gui.ui};
    // Empty until Open, so the test can fill or load the document before the view exists.
    std::unique_ptr<CTransView> view;
    // Counts calls to the view's postSave hook. This shows whether opening an upgraded file asked
    // for a save, without anything being written.
    int saves = 0;

    // The hook is set before OnInitialUpdate so that a save asked for during the initial update is
    // counted.
    void Open()
    {
        view = std::make_unique<CTransView>(doc, gui.services);
        view->postSave = [this] { ++saves; };
        view->OnInitialUpdate();
    }
    // Asks the view as the find dialog would.
    void Find(int request, const QString& text, bool forward = true)
    {
        // The dialog is created by OnFind on first use and then reused, so its box and buttons
        // carry over from one request to the next.
        if (!view->findDialog())
            view->OnFind();
        CFindDialog* dlg = view->findDialog();
        dlg->searchBox()->setEditText(text);
        (forward ? dlg->findChild<QRadioButton*>() : dlg->backwardButton())->setChecked(true);
        // Backward is cleared explicitly for a forward search, so a backward choice left by an
        // earlier call does not stick.
        if (forward)
            dlg->backwardButton()->setChecked(false);
        // The handler is called directly, so the test chooses the request kind (from start, next,
        // from cursor) instead of pressing a button.
        view->OnFindRequest(request, dlg);
    }
    // Returns the row of the first selected top-level item, or -1 when nothing is selected.
    int Selected() const
    {
        const auto items = view->selectedItems();
        return items.isEmpty() ? -1 : view->indexOfTopLevelItem(items.front());
    }
};

// An .LGX file of revision 10.25 holding 4000 texts.
void WriteOldFile(const std::filesystem::path& path)
{
    // Writes the header, a little-endian 32-bit zero, a name field, the count and 4000 strings.
    // All the strings are empty except text 1, so that text can be recognised after an upgrade.
    ArchiveWriter ar;
    CFileHeader header = CFileHeader::ForType(CFileHeader::kTranslationMagic, CTranslation::kFileTypeText);
    // With this revision, LoadFile reports the document as Upgraded (see
    // upgradedFileIsBackedUpOnce).
    header.revision = 10.25f;
    header.Write(ar);
    ar.bytes().i32le(0);
    ar.writeTextField("Old");
    ar.writeCount(4000);
    for (int i = 0; i < 4000; ++i)
        ar.writeString(i == 1 ? "Druecken Sie SET" : "");
    QVERIFY(FileIo::WriteAtomically(path, ar.data()));
}

} // namespace

class TstTransView : public QObject {
    Q_OBJECT
private slots:
    void listShowsTheLiteralsBesideTheirTranslations()
    {
        ViewEnv e;
        e.doc.OnNewDocument();
        // The text is set before Open because the list is read from the texts when the view is
        // initialised.
        e.doc.Texts()[1] = "Druecken Sie SET";
        e.Open();
        QCOMPARE(e.view->topLevelItemCount(), 4134); // the sentinel is never shown
        QCOMPARE(e.view->headerItem()->text(0), QString("Original"));
        QCOMPARE(e.view->headerItem()->text(1), QString("Translation"));
        QCOMPARE(e.view->columnWidth(0), 280);
        QCOMPARE(e.view->columnWidth(1), 280);
        // Column 0 comes from the program's built-in literal, and column 1 from the document's
        // text at the same index.
        QCOMPARE(e.view->topLevelItem(1)->text(0), QString("Press SET key"));
        QCOMPARE(e.view->topLevelItem(1)->text(1), QString("Druecken Sie SET"));
        QCOMPARE(e.view->DisplayFont().family(), QString("KRT Bold"));
        // Translation windows refuse New Window, and Read needs an open configuration, which this
        // test never opens.
        QVERIFY(!e.view->AllowsNewWindow());
        QVERIFY2(!e.view->CanRun(Command::TranslationRead), "no configuration open");
    }

    void findSearchesBothColumnsInEitherDirection()
    {
        ViewEnv e;
        e.doc.OnNewDocument();
        // This word appears only in text 3000, so the backward search below has exactly one match.
        e.doc.Texts()[3000] = "Pressez";
        e.Open();
        // LastFoundRow is read through the class rather than through the view, and it matches the
        // selected row.
        e.Find(CFindDialog::FindFromStart, "Press");
        QCOMPARE(e.Selected(), 1);
        QCOMPARE(CTransView::LastFoundRow(), 1);
        // FindNext continues past the last match instead of starting from the top again, so it
        // skips row 1 and stops at 20.
        e.Find(CFindDialog::FindNext, "Press");
        QCOMPARE(e.Selected(), 20); // "Stop Pressed"

        // Backward from the top starts at the last literal and reaches row 0.
        e.Find(CFindDialog::FindFromStart, "Pressez", false);
        QCOMPARE(e.Selected(), 3000);
        e.Find(CFindDialog::FindFromStart, "Tarnvale III Ready", false);
        QCOMPARE(e.Selected(), 0);
        // Text found in neither column leaves the "Text Not Found" message, which is the last one
        // shown.
        e.Find(CFindDialog::FindFromStart, "LAST LITERAL", false);
        QCOMPARE(e.gui.ui.messages.back(), std::string("Text Not Found"));

        // From the cursor, forward.
        e.view->setCurrentItem(e.view->topLevelItem(21));
        // The search starts from the current item, row 21, so the match at row 20 lies behind it
        // and row 29 is selected.
        e.Find(CFindDialog::FindFromCursor, "Press");
        QCOMPARE(e.Selected(), 29); // "Press START when ready"
    }

    void resetWordPutsUpperCaseTexts()
    {
        ViewEnv e;
        e.doc.OnNewDocument();
        // Text 1 is given something else so that the reset is visible in it.
        e.doc.Texts()[1] = "kept until the reset";
        e.Open();
        const std::size_t messages = e.gui.ui.messages.size();
        // This exact word makes the view write the upper-cased literals into the texts instead of
        // searching, as text 1 and its list row show.
        e.Find(CFindDialog::FindFromStart, "zibrutxscuiowvo");
        QCOMPARE(e.doc.Texts()[1], std::string("PRESS SET KEY"));
        QCOMPARE(e.view->topLevelItem(1)->text(1), QString("PRESS SET KEY"));
        // The reset adds no message and leaves the document unmodified, even though its texts
        // changed.
        QCOMPARE(e.gui.ui.messages.size(), messages);
        QVERIFY(!e.doc.IsModified());
        // A part of the word is an ordinary search.
        e.doc.Texts()[1] = "kept";
        e.Find(CFindDialog::FindFromStart, "IO");
        QCOMPARE(e.doc.Texts()[1], std::string("kept"));
    }

    void upgradedFileIsBackedUpOnce()
    {
        test::GuiServices gui;
        // The path lives in this outer folder, which outlasts both ViewEnvs below, so the backup
        // from the first pass is still there for the second.
        const auto path = gui.folder() / "GREEK.LGX";
        WriteOldFile(path);
        {
            ViewEnv e;
            std::string error;
            // LoadFile only flags the upgrade; the backup and the save happen in Open.
            QVERIFY(e.doc.LoadFile(path, error));
            QVERIFY(e.doc.Upgraded());
            e.Open();
            // Open consumes the flag, renames the original to .LXB and asks for one save through
            // postSave.
            QVERIFY(!e.doc.Upgraded());
            QVERIFY(e.doc.IsModified());
            QCOMPARE(e.gui.ui.messages.back(), std::string("Original file backed up with extension .LXB"));
            QVERIFY(std::filesystem::exists(gui.folder() / "GREEK.LXB"));
            // The original path is gone because the rename moved the file and the test's postSave
            // only counts instead of writing.
            QVERIFY(!std::filesystem::exists(path));
            QCOMPARE(e.saves, 1);
        }
        // Again, with the backup already there: nothing is renamed and nothing saved.
        WriteOldFile(path);
        ViewEnv e;
        std::string error;
        // This time the rename is refused because GREEK.LXB exists. The view warns, leaves the
        // file in place and does not ask for a save, but the document is still marked modified.
        QVERIFY(e.doc.LoadFile(path, error));
        e.Open();
        QCOMPARE(e.gui.ui.messages.back(),
                 std::string("Unable to create backup copy.. Select Save As.. to preserve original"));
        QVERIFY(std::filesystem::exists(path));
        QCOMPARE(e.saves, 0);
        QVERIFY(e.doc.IsModified());
        // The upgraded texts are loaded and listed even when the backup failed.
        QCOMPARE(e.view->topLevelItem(1)->text(1), QString("Druecken Sie SET"));
    }

    void editingARowKeepsTheBytes()
    {
        ViewEnv e;
        e.doc.OnNewDocument();
        // Character set 4 is the one the options test shows picking the 1253 font. The byte
        // strings in this test are in that code page.
        e.doc.SetCharacterSet(4);
        e.doc.Texts()[5] = "\xC1\xAA"; // 0xAA is undefined in 1253
        e.Open();
        std::string shownOriginal;
        // The edit dialog is replaced by a callback that receives the literal and the current
        // bytes. Returning the current bytes is OK with nothing typed.
        e.view->editText = [&](const std::string& original, const std::string& current) {
            shownOriginal = original;
            return current;
        };
        // The returned bytes equal the stored ones, so bytes the code page cannot show round-trip
        // and the document stays unmodified.
        e.view->EditRow(5);
        QCOMPARE(shownOriginal, std::string("Invalid PIN"));
        QVERIFY2(!e.doc.IsModified(), "an unchanged text changes nothing");

        // The dialog itself gives the same bytes back when nothing was typed, and the typed
        // text in the code page.
        CTextEditDlg same("Invalid PIN", "\xC1\xAA", 4);
        // Accepted with nothing typed, the dialog returns the original bytes rather than
        // re-encoding what it displayed, so an undefined byte survives.
        same.accept();
        QCOMPARE(same.Text(), std::string("\xC1\xAA"));
        CTextEditDlg typed("Invalid PIN", "", 4);
        typed.newTextEdit()->setPlainText(QString::fromUtf8("Λάθος PIN"));
        typed.accept();
        // Typed Unicode text is encoded into the dialog's code page on accept.
        QCOMPARE(typed.Text(), std::string("\xCB\xDC\xE8\xEF\xF2 PIN"));

        e.view->editText = [](const std::string&, const std::string&) { return std::string("\xCB\xDC\xE8\xEF\xF2"); };
        e.view->EditRow(5);
        QCOMPARE(e.doc.Texts()[5], std::string("\xCB\xDC\xE8\xEF\xF2"));
        // The document stores the new bytes, and the list shows them decoded through the code
        // page.
        QCOMPARE(e.view->topLevelItem(5)->text(1), QString::fromUtf8("Λάθος"));
        QVERIFY(e.doc.IsModified());

        // A file of unknown revision kept fewer texts than the list shows.
        e.doc.Texts().resize(10);
        // EditRow on a row past the end of a short text vector grows the vector to hold that row.
        e.view->EditRow(4000);
        QCOMPARE(e.doc.Texts()[4000], std::string("\xCB\xDC\xE8\xEF\xF2"));
    }

    void optionsChangeTheFontOnlyWithTheCharacterSet()
    {
        // The options dialog starts at character-set index 0 and offers five character sets.
        CTransOptions dlg("Greek", 0, nullptr);
        QCOMPARE(dlg.windowTitle(), QString("Translation Options"));
        QCOMPARE(dlg.characterSetList()->count(), 5);
        QCOMPARE(dlg.characterSetList()->itemText(0), QString("Default  (1252 - ISO Latin-1)"));
        dlg.characterSetList()->setCurrentIndex(4);
        dlg.nameEdit()->setText(QString::fromUtf8("Ελληνικά"));
        // Name() encodes the typed name in the selected set's code page, so the set is changed to
        // 4 before the name is typed.
        QCOMPARE(dlg.Name(), std::string("\xC5\xEB\xEB\xE7\xED\xE9\xEA\xDC"));

        ViewEnv e;
        e.doc.OnNewDocument();
        e.doc.SetCharacterSet(4);
        e.Open();
        // The display font follows the document's character set; set 0 gives KRT Bold, as in the
        // first test.
        QCOMPARE(e.view->DisplayFont().family(), QString("KRT 1253 Bold (Greek)"));
    }

    void printsTwoColumnsOf38Characters()
    {
        ViewEnv e;
        e.doc.OnNewDocument();
        e.doc.Texts()[1] = "Druecken Sie SET";
        e.Open();
        // One print row per list row, with the same count as the list.
        const QStringList rows = e.view->PrintRows();
        QCOMPARE(rows.size(), 4134);
        QCOMPARE(rows[1],
                 QString("Press SET key").leftJustified(38) + "   " + QString("Druecken Sie SET").leftJustified(38));
        QVERIFY(e.view->PrintHeading().contains(" - "));
        const QString pdf = QString::fromStdString((e.gui.folder() / "listing.pdf").string());
        QPdfWriter writer(pdf);
        // Render is static and takes any paint device plus the font, heading and rows, so printing
        // is checked here by writing a PDF.
        QVERIFY(CTransView::Render(writer, e.view->DisplayFont(), e.view->PrintHeading(), rows));
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    void mainWindowOpensUpgradesAndSavesATranslation()
    {
        test::GuiServices gui;
        CMainFrame frame(gui.services);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The template is looked up from the file path alone, and its Filter is the file-dialog
        // filter string.
        const DocumentTemplate* row = frame.templates().ForPath("GREEK.LGX");
        QVERIFY(row);
        QCOMPARE(row->Filter(), QString("Velquist REZA Translation File (*.LGX)"));
        QVERIFY(frame.NewDocument(*row));
        // In a Qt window title, [*] is the placeholder for the modified mark.
        QCOMPARE(frame.mdiArea()->currentSubWindow()->windowTitle(), QString("Lang1[*]"));
        // The translation commands are visible while a translation window is open, and the end of
        // the test checks they hide again after closing. Read and Dump stay disabled without a
        // configuration, and equation commands are hidden.
        QVERIFY(frame.commandAction(Command::TranslationFind)->isVisible());
        QVERIFY(frame.commandAction(Command::TranslationFind)->isEnabled());
        QVERIFY(!frame.commandAction(Command::TranslationRead)->isEnabled()); // no configuration open
        QVERIFY(!frame.commandAction(Command::TranslationDump)->isEnabled());
        QVERIFY(!frame.commandAction(Command::EquationOptions)->isVisible());
        for (QAction* a : frame.findChildren<QAction*>())
            if (a->text() == "&New Window")
                QVERIFY(!a->isEnabled());

        // An upgraded file: kept as .LXB, the upgraded translation saved in its place.
        const auto path = gui.folder() / "GREEK.LGX";
        WriteOldFile(path);
        // Opening through the frame does the backup and a real save. So unlike the view tests,
        // both the .LXB and a new file at the path exist. QTRY waits in case they appear after
        // later events.
        QVERIFY(frame.OpenFile(QString::fromStdString(path.string())));
        QTRY_VERIFY(std::filesystem::exists(gui.folder() / "GREEK.LXB"));
        QTRY_VERIFY(std::filesystem::exists(path));
        CTranslation saved;
        std::string error;
        // Reloading the saved file shows it is no longer upgraded, holds the full text count and
        // has carried text 1 over.
        QVERIFY(saved.LoadFile(path, error));
        QVERIFY(!saved.Upgraded());
        QCOMPARE(saved.Texts().size(), CTranslation::kTextCount);
        QCOMPARE(saved.Texts()[1], std::string("Druecken Sie SET"));
        // The first message the person saw is the document's previous-revision text.
        QCOMPARE(gui.ui.messages.front(), std::string(CTranslation::kPreviousRevisionText));
        frame.mdiArea()->closeAllSubWindows();
        // Closing every subwindow hides the translation commands again.
        QVERIFY(!frame.commandAction(Command::TranslationFind)->isVisible());
    }
};

QTEST_MAIN(TstTransView)
#include "tst_transview.moc"
