// The comparison window of a configuration: its rows, the directory filter, Copy, and a double
// click that selects the code in the configuration window; File > Export's CSV file.
#include "app/AppServices.h"
#include "app/CProgressWnd.h"
#include "comm/PortRegistry.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "platform/FileIo.h"
#include "platform/ProfileFile.h"
#include "retrieval/DownloadErrorLog.h"
#include "views/CCompareWnd.h"
#include "views/CDirectoryView.h"
#include "views/CParamListView.h"
#include "views/CSplitterFrame.h"

#include "DocumentFixture.h"
#include "GuiServices.h"
#include "TransferFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace velquist;

namespace {

// Two configurations on the same definitions: two arms, arm 2 with two meters.
struct CompareEnv {
    // Declared first because members are initialized in declaration order and ports and gui below
    // use f's folder and UI stub.
    test::DocumentFixture f;
    // The port registry keeps its settings in VQ3X.INI inside the fixture's temporary folder.
    PortRegistry ports{f.ui, ProfileFile(f.dir / "VQ3X.INI")};
    DownloadErrorLog log;
    test::GuiServices gui{f.dir.path(), f.ui, ports, log};
    std::unique_ptr<CTarn3Doc> doc, other;
    std::unique_ptr<CSplitterFrame> frame;

    // Both documents get the same layout, two arms with arm 2 holding two meters (Config 5 is 2
    // here and 1 gives arm 2 one meter further down), then differ in three places: System 101, the
    // 301 of arm 2 meter 2, and a 201 of arm 2 meter 1 set only in the other.
    CompareEnv()
    {
        using test::Definition;
        // The Meter definitions are written before either document is created, so both find codes
        // 201, 301 and 302 when they load.
        FileIo::WriteAtomically(CDirectory::DefinitionFile(f.dir.path(), "Meter"),
                                test::DefinitionFile({Definition(201), Definition(301), Definition(302)}));
        doc = f.NewDocument();
        other = f.NewDocument();
        doc->SetTitle("SITE.T3X");
        // The same values go into both documents, so only the changes made after this loop show up
        // as rows.
        for (CTarn3Doc* d : {doc.get(), other.get()}) {
            for (auto [code, n] : {std::pair{1, 2}, {2, 2}, {3, 1}, {4, 2}, {5, 2}})
                d->SetParamNumber(CDirectory::Config, code, 0, n);
            d->SetParamText(CDirectory::System, 101, 0, "TERMINAL");
            set(*d, CDirectory::Meter, 1, 1, 301, "1000");
        }
        set(*other, CDirectory::Meter, 1, 1, 301, "1002"); // arm 2 meter 2
        other->SetParamText(CDirectory::System, 101, 0, "DEPOT"); // System
        set(*other, CDirectory::Meter, 0, 1, 201, "7"); // arm 2 meter 1, only in the other
        // Called on the class rather than on a view, it resets what list views remember of the
        // last shown section, so no earlier test's state reaches the frame built below.
        CParamListView::ResetLastShown();
        frame = std::make_unique<CSplitterFrame>(*doc, gui.services);
    }
    // Finds a directory by type and instance, or nullptr if the document's layout has none; set
    // dereferences the result unchecked, so it is only called for directories that exist.
    CDirectory* Dir(const CTarn3Doc& d, int type, int instance) const
    {
        for (const auto& dir : d.Directories())
            if (dir->Type() == type && dir->InstanceIndex() == instance)
                return dir.get();
        return nullptr;
    }
    // The value index comes from the directory's ValueIndex for the arm, so (instance 1, arm 1)
    // lands on arm 2 meter 2 as the comments below say.
    void set(CTarn3Doc& d, int type, int instance, int arm, int code, const std::string& value)
    {
        CDirectory* dir = Dir(d, type, instance);
        dir->FindParam(code)->SetValue(std::size_t(dir->ValueIndex(arm)), value);
    }
};

// Matches the directory column exactly and returns the first such row, or nullptr when none
// matches.
QTreeWidgetItem* rowWith(const QTreeWidget& list, const QString& directory)
{
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (list.topLevelItem(i)->text(CCompareWnd::DirectoryColumn) == directory)
            return list.topLevelItem(i);
    return nullptr;
}

} // namespace

class TestCompareWnd : public QObject {
    Q_OBJECT
private slots:
    // With the values above there are exactly three differing rows: System 101, arm 2 meter 1's
    // 201 and arm 2 meter 2's 301.
    void listsTheDifferencesSideBySide()
    {
        CompareEnv e;
        // QPointer turns null if the window is destroyed, so QVERIFY catches a window that was not
        // created or did not survive.
        QPointer<CCompareWnd> w = e.frame->CompareWith(*e.other, "OTHER.T3X");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Compare SITE.T3X With OTHER.T3X"));
        QTreeWidget& list = *w->list();
        QCOMPARE(list.topLevelItemCount(), 3);
        QTreeWidgetItem* meter = rowWith(list, "Arm 2 Meter 2 300-Volume Accuracy");
        QVERIFY(meter);
        QCOMPARE(meter->text(CCompareWnd::FirstColumn), QString("1000"));
        QCOMPARE(meter->text(CCompareWnd::SecondColumn), QString("1002"));
        // This document never set 201 for arm 2 meter 1, so its side of that row reads
        // "(missing)".
        QCOMPARE(rowWith(list, "Arm 2 Meter 1 200-Flow Control")->text(CCompareWnd::FirstColumn), QString("(missing)"));
        QCOMPARE(list.headerItem()->text(CCompareWnd::SecondColumn), QString("OTHER.T3X"));
        delete w;
    }

    void filterAndCopyTheListAsText()
    {
        CompareEnv e;
        CCompareWnd* w = e.frame->CompareWith(*e.other, "OTHER.T3X");
        // One entry for all rows plus one per directory that has a difference: 1 + 3 = 4.
        QCOMPARE(w->directoryFilter()->count(), 4); // all, System, Arm 2 Meter 1, Arm 2 Meter 2
        w->directoryFilter()->setCurrentText("Arm 2 Meter 2");
        // CopyList copies only the rows the filter leaves, here the single arm 2 meter 2 row.
        w->CopyList();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("Arm 2 Meter 2 300-Volume Accuracy 301 Code 301: 1000 -> 1002\n"));
        w->directoryFilter()->setCurrentText(CCompareWnd::kAllDirectories);
        // Numbers are shown in display form, three digits wide: the stored 7 reads 007, while text
        // values such as TERMINAL stay as they are.
        QCOMPARE(w->ListText(), QString("System 100-General Purpose 101 Code 101: TERMINAL -> DEPOT\n"
                                        "Arm 2 Meter 1 200-Flow Control 201 Code 201: (missing) -> 007\n"
                                        "Arm 2 Meter 2 300-Volume Accuracy 301 Code 301: 1000 -> 1002\n"));
        delete w;
    }

    void doubleClickSelectsTheCodeInTheConfigurationWindow()
    {
        CompareEnv e;
        e.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.frame.get()));
        CCompareWnd* w = e.frame->CompareWith(*e.other, "OTHER.T3X");
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTreeWidget& list = *w->list();
        QTreeWidgetItem* meter = rowWith(list, "Arm 2 Meter 2 300-Volume Accuracy");
        // The first click makes the row current before the double click; both go to the viewport
        // at the row's centre, where item views take mouse events.
        const QPoint at = list.visualItemRect(meter).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);

        // The directory view's current item after the double click tells where the frame moved:
        // the meter directory of instance 1, its 300 block (section 3) and arm index 1.
        const auto shown = e.frame->directoryView()->ItemOf(e.frame->directoryView()->currentItem());
        QCOMPARE(shown.directory, e.Dir(*e.doc, CDirectory::Meter, 1));
        QCOMPARE(shown.section, e.Dir(*e.doc, CDirectory::Meter, 1)->Section(3));
        QCOMPARE(shown.arm, 1);
        const CParam* param = e.frame->listView()->ParamOf(e.frame->listView()->currentItem());
        QVERIFY(param);
        QCOMPARE(int(param->code), 301);

        // System's code too, a directory of no arm.
        for (const auto& row : w->comparison().Rows())
            if (row.where.directoryType == CDirectory::System)
                QVERIFY(e.frame->SelectCode(row.where));
        QCOMPARE(e.frame->directoryView()->ItemOf(e.frame->directoryView()->currentItem()).directory,
                 e.Dir(*e.doc, CDirectory::System, 0));

        // A meter this configuration's arm layout does not have: said, nothing selected.
        e.doc->SetParamNumber(CDirectory::Config, 5, 0, 1); // arm 2 with one meter
        // UpdateAllViews rebuilds the tree for the one-meter layout, so arm 2 meter 2 has no item
        // left to select.
        e.doc->UpdateAllViews();
        // Kept to show that ShowInFrame, failing, leaves the tree's current item where it was.
        QTreeWidgetItem* before = e.frame->directoryView()->currentItem();
        w->ShowInFrame(meter);
        QVERIFY2(w->NoteText().contains("Arm 2 Meter 2 300-Volume Accuracy 301 Code 301 is not shown in"),
                 qPrintable(w->NoteText()));
        QCOMPARE(e.frame->directoryView()->currentItem(), before);
        delete w;
    }

    // The controller's values go into the comparison only: the document keeps its own value and
    // stays unmodified.
    void compareWithTheControllerReadsIntoMemoryOnly()
    {
        test::TransferFixture t;
        test::GuiServices gui(t);
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"CF 001", "1"},
                                         {"CF 002", "0"},
                                         {"SY 111", "42"},
                                         {"1 M1 201", "17"}})
            t.values[key] = value;
        // The document holds the same but for System 111; levels as the controller gives them.
        t.doc->SetParamNumber(CDirectory::Config, 1, 0, 1);
        t.doc->SetParamNumber(CDirectory::Config, 2, 0, 0);
        t.doc->SetParamText(CDirectory::System, 111, 0, "40");
        t.doc->SetParamText(CDirectory::Meter, 201, 0, "17");
        // Level 0 on all four codes matches what the controller returns, so levels make no row of
        // their own and only System 111 differs.
        for (auto [type, code] : {std::pair{CDirectory::Config, 1},
                                  {CDirectory::Config, 2},
                                  {CDirectory::System, 111},
                                  {CDirectory::Meter, 201}})
            t.doc->FindParam(type, code)->securityLevel = 0;
        // Cleared so the check after the compare proves that reading the controller wrote nothing
        // into the document.
        t.doc->SetModifiedFlag(false);
        CParamListView::ResetLastShown();
        CSplitterFrame frame(*t.doc, gui.services);
        // The end of the transfer is taken over by a handler that does nothing with the progress
        // window.
        frame.finishTransfer = [](CProgressWnd&) {};

        CCompareWnd* w = frame.CompareWithController();
        QVERIFY(w);
        // Document "40" against controller "42", both in three-digit display form.
        QCOMPARE(w->ListText(), QString("System 100-General Purpose 111 Code 111: 040 -> 042\n"));
        QCOMPARE(t.doc->FindParam(CDirectory::System, 111)->Value(0), std::string("40"));
        QVERIFY(!t.doc->IsModified());
        delete w;

        // Nothing answers: nothing is compared, and it is said.
        t.controller->answer = [](int, const std::string&) { return std::nullopt; };
        // answer returns nullopt for every command, so the read is incomplete and no window is
        // returned.
        QVERIFY(!frame.CompareWithController());
        QCOMPARE(t.ui.messages.back(),
                 std::string("The controller could not be read completely: nothing was compared."));
    }

    // The CSV starts with its header, uses CRLF line ends and leaves Arm, Meter and Product empty
    // where they do not apply; here the Level column of the meter row is empty.
    void exportWritesTheCsvFile()
    {
        CompareEnv e;
        const auto file = e.f.dir / "SITE.csv";
        QVERIFY(e.frame->ExportCsv(file));
        const auto bytes = FileIo::ReadAll(file);
        QVERIFY(bytes);
        const std::string text(bytes->begin(), bytes->end());
        QVERIFY(text.starts_with("Directory,Arm,Meter,Product,Code,Name,Value,Level\r\n"));
        QVERIFY(text.find("Meter,2,2,,301,301 Code 301,1000,\r\n") != std::string::npos);
        // A folder that does not exist makes the export return false, and the failure is reported
        // through the UI stub's messages.
        QVERIFY(!e.frame->ExportCsv(e.f.dir / "missing" / "SITE.csv"));
        QVERIFY(!e.f.ui.messages.empty());
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot as one test.
QTEST_MAIN(TestCompareWnd)
#include "tst_comparewnd.moc"
