// The new-configuration wizard's window: which pages show for which answers, in both
// directions, what the pages enable, their checks, the hand-out summary and its printout, and
// File New writing the outcome into the new document.
#include "app/CMainFrame.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "wizard/CTV3AdditiveDlg.h"
#include "wizard/CTV3ArmCfgDlg.h"
#include "wizard/CTV3ArmDetailDlg.h"
#include "wizard/CTV3BoxCfgDlg.h"
#include "wizard/CTV3ConfirmDlg.h"
#include "wizard/CTV3MeterRunDlg.h"
#include "wizard/CTV3MiscDlg.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/CTV3PulseOutDlg.h"
#include "wizard/CTV3Wizard.h"

#include "GuiServices.h"
#include "TransferFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using velquist::CTV3PropertySheet;
using velquist::test::GuiServices;

namespace {

// A wizard shown as the person sees it, over its own answers.
struct WizardEnv {
    // Declared before the wizard, which is built over its ui, so it outlives the wizard.
    GuiServices gui;
    // Holds the answers the wizard writes. Tests read it after Next, for example arms[0] and
    // OutputsUsed.
    CTV3PropertySheet sheet;
    CTV3Wizard wizard{sheet, gui.ui, nullptr};

    // Waits for exposure so clicks act on a window the person could see. A failure only warns, so
    // the test's own checks decide the outcome.
    WizardEnv()
    {
        wizard.show();
        if (!QTest::qWaitForWindowExposed(&wizard))
            qWarning("the wizard was not exposed");
    }
    // Returns null when the current page is of another kind, so tests use it both to check the
    // page and to reach its controls.
    template <class Page>
    Page* Current() const
    {
        return dynamic_cast<Page*>(wizard.currentPage());
    }
    bool NextEnabled() const { return wizard.button(QWizard::NextButton)->isEnabled(); }
    // Next, as the person presses it.
    void Next() { wizard.button(QWizard::NextButton)->click(); }
    void Back() { wizard.button(QWizard::BackButton)->click(); }
    // From the welcome page with its boxes set, to the first arm page.
    void Welcome(bool secondDisplay, bool extended, int boards = 0)
    {
        auto* page = Current<CTV3BoxCfgDlg>();
        QVERIFY(page);
        page->secondDisplayBox()->setChecked(secondDisplay);
        page->extendedBox()->setChecked(extended);
        page->boardBox(0)->setChecked(boards >= 1);
        Next();
    }
    // The current arm page given a type and injectors, then Next.
    void Arm(int type, int injectors = 0)
    {
        auto* page = Current<CTV3ArmCfgDlg>();
        QVERIFY(page);
        page->typeList()->setCurrentIndex(type);
        page->injectorsBox()->setValue(injectors);
        Next();
    }
    // Next until a page of the kind is current (at most `steps` presses).
    template <class Page>
    Page* NextTo(int steps = 80)
    {
        for (int i = 0; i < steps && !Current<Page>(); ++i)
            Next();
        return Current<Page>();
    }
};

// Counts the titles that begin with start, for example the six "Arm #1 Meter" pages.
int Count(const QStringList& titles, const QString& start)
{
    return int(std::count_if(titles.begin(), titles.end(), [&](const QString& t) { return t.startsWith(start); }));
}

} // namespace

class TestWizard : public QObject {
    Q_OBJECT
private slots:
    void armOneNotUsedLeavesOnlyBack()
    {
        WizardEnv e;
        QCOMPARE(e.wizard.windowTitle(), QString("New Tarnvale REZA Wizard"));
        QVERIFY(e.NextEnabled());
        // Leaves the welcome page. The first arm page starts as Arm Not Used, so Next stays
        // disabled until a type is chosen, while Back stays enabled.
        e.Next();
        auto* arm = e.Current<CTV3ArmCfgDlg>();
        QVERIFY(arm);
        QCOMPARE(arm->typeList()->currentText(), QString("Arm Not Used"));
        QVERIFY(!e.NextEnabled());
        QVERIFY(e.wizard.button(QWizard::BackButton)->isEnabled());
        arm->typeList()->setCurrentIndex(1);
        QVERIFY(e.NextEnabled());
        // The label counts down as injectors are added: 3 injectors take it from 24 to 21
        // remaining.
        QCOMPARE(arm->remainingLabel()->text(), QString("24 of 24 Remaining"));
        arm->injectorsBox()->setValue(3);
        QCOMPARE(arm->remainingLabel()->text(), QString("21 of 24 Remaining"));
    }

    void withoutTheSecondDisplayTwoArmsAndTheirPulseOutputs()
    {
        WizardEnv e;
        // No second display, extended on, no boards.
        e.Welcome(false, true);
        e.Arm(1);
        e.Arm(1);
        // The third arm page is passed over: arm 1's options come next.
        QVERIFY(e.Current<CTV3ArmDetailDlg>());
        QCOMPARE(e.wizard.currentPage()->title(), QString("Arm #1 Configuration Detail"));
        auto* pulses = e.NextTo<CTV3PulseOutDlg>();
        QVERIFY(pulses);
        // The list offers three sources, the third being Arm 2, and output 0's pulse list is
        // disabled as first shown.
        QCOMPARE(pulses->sourceList(0)->count(), 3);
        QCOMPARE(pulses->sourceList(0)->itemText(2), QString("Arm 2"));
        QVERIFY(!pulses->pulsesList(0)->isEnabled());
    }

    void threeStraightArmsOnTheBaseBoardSkipTheFourthArmPage()
    {
        WizardEnv e;
        // Second display on, extended off, no boards.
        e.Welcome(true, false);
        e.Arm(1);
        e.Arm(1);
        auto* third = e.Current<CTV3ArmCfgDlg>();
        QVERIFY(third);
        // One meter left: no side-stream or ratio arm on the list.
        QCOMPARE(third->typeList()->count(), 7);
        // The third straight arm is accepted, and the detail page follows at once with no fourth
        // arm page.
        e.Arm(1);
        QVERIFY(e.Current<CTV3ArmDetailDlg>());
        // Back from there returns to arm 3, the way the person came.
        e.Back();
        QCOMPARE(e.Current<CTV3ArmCfgDlg>(), third);
        // The page keeps the answer it was given when the person returns to it.
        QCOMPARE(third->typeList()->currentIndex(), 1);
    }

    void sixProductRatioArmTakesEveryMeter()
    {
        WizardEnv e;
        e.Welcome(true, true);
        // Type index 12 on the first arm page is the arm this test is named for.
        e.Arm(12);
        QVERIFY(e.Current<CTV3ArmDetailDlg>());
        QStringList titles;
        // Presses Next until the pulse outputs page appears, capped at 20 titles so a page that
        // never advances still ends the loop.
        while (!e.Current<CTV3PulseOutDlg>() && titles.size() < 20) {
            e.Next();
            titles << e.wizard.currentPage()->title();
        }
        QCOMPARE(Count(titles, "Arm #1 Meter"), 6);
        QCOMPARE(titles.first(), QString("Arm #1 Meter 1 Detail"));
        QCOMPARE(titles[5], QString("Arm #1 Meter 6 Detail"));
        // No Arm #2 pages appear, because this arm has taken every meter.
        QCOMPARE(Count(titles, "Arm #2"), 0);
        QCOMPARE(titles.size(), 7); // six meters, then the pulse outputs
    }

    void sequentialArmOptions()
    {
        WizardEnv e;
        e.Welcome(true, true);
        // Arm 1 is given type 3 and arm 2 is not used, so the first detail page reached belongs to
        // arm 1.
        e.Arm(3);
        e.Arm(0); // arm 2 not used
        auto* detail = e.Current<CTV3ArmDetailDlg>();
        QVERIFY(detail);
        // For this arm, block valve outputs start enabled and checked. Security is enabled only
        // while dual pulse is checked, following it both ways.
        QVERIFY(detail->blockValveOutputsBox()->isEnabled());
        QVERIFY(detail->blockValveOutputsBox()->isChecked());
        QVERIFY(!detail->securityBox()->isEnabled());
        detail->dualPulseBox()->setChecked(true);
        QVERIFY(detail->securityBox()->isEnabled());
        detail->dualPulseBox()->setChecked(false);
        QVERIFY(!detail->securityBox()->isEnabled());
        // The answers reach the sheet on Next, and OutputsUsed then counts 2 + 3 + 1 = 6.
        e.Next();
        QCOMPARE(e.sheet.arms[0].blockValveOutputs, 1);
        QCOMPARE(e.sheet.OutputsUsed(), 2 + 3 + 1);
    }

    void checksKeepThePage()
    {
        WizardEnv e;
        e.Welcome(true, true);
        // Five injectors on arm 1 produce five Additive pages, numbered 1 to 5 in their titles.
        e.Arm(1, 5);
        for (int k = 0; k < 5; ++k) {
            auto* additive = e.NextTo<CTV3AdditiveDlg>();
            QVERIFY(additive);
            QCOMPARE(additive->title(), QString("Additive %1 - Arm #1").arg(k + 1));
            QCOMPARE(additive->typeList()->count(), 8); // no board injector without a board
            // Every additive gets type index 7. Each one adds to the digital outputs, which the
            // label counts against 38.
            additive->typeList()->setCurrentIndex(7);
            QVERIFY(additive->outputsLabel()->text().endsWith(" of 38 Digital Outputs Used"));
            // Only the first four are passed with Next, and none of them adds a message. After the
            // loop the fifth page is current with type 7.
            if (k < 4) {
                e.Next();
                QVERIFY(e.gui.ui.messages.empty());
            }
        }
        // Next on the fifth page is refused with the limit message, and the page stays current, as
        // its title shows.
        e.Next();
        QCOMPARE(e.gui.ui.messages.back(),
                 std::string("The maximum number of Metered Injectors (4) is already used. No more can be assigned."));
        QCOMPARE(e.wizard.currentPage()->title(), QString("Additive 5 - Arm #1"));

        // Giving the fifth additive another type lets Next pass again.
        e.Current<CTV3AdditiveDlg>()->typeList()->setCurrentIndex(1);
        auto* misc = e.NextTo<CTV3MiscDlg>();
        QVERIFY(misc);
        misc->generalAnalogBox()->setValue(6);
        misc->generalOutputsBox()->setValue(40);
        // 6 analog and 40 general outputs bring the count to 48, over 38. The label only reports
        // this; Next is what refuses.
        QCOMPARE(misc->outputsLabel()->text(), QString("48 of 38 Digital Outputs Used"));
        e.Next();
        QCOMPARE(e.gui.ui.messages.back(),
                 std::string("Configured outputs (48) exceed limit (38). Reduce selected outputs."));
        // The refused Next keeps the misc page current.
        QVERIFY(e.Current<CTV3MiscDlg>());
    }

    void confirmationShowsAndPrintsTheHandOut()
    {
        WizardEnv e;
        e.Welcome(true, true);
        // Type 7 on arm 1 shows in the summary as a side-stream blending arm, and arm 2 is
        // straight.
        e.Arm(7);
        e.Arm(1);
        auto* confirm = e.NextTo<CTV3ConfirmDlg>();
        QVERIFY(confirm);
        QCOMPARE(confirm->title(), QString("New Tarnvale III Wizard Confirmation"));
        QVERIFY(confirm->armsLabel()->text().startsWith("Arm 1: Side-Stream Blending Arm\nArm 2: Straight Product Arm\n"
                                                        "Arm 3: Arm Not Used"));
        // The Finish button is shown on the confirmation page.
        QVERIFY(e.wizard.button(QWizard::FinishButton)->isVisible());
        QTreeWidget* summary = confirm->summary();
        // Three meters on pulse inputs, two valve outputs each, three pumps.
        QCOMPARE(summary->topLevelItemCount(), 3 + 6 + 3);
        QCOMPARE(summary->topLevelItem(3)->text(0), QString("Digital Output 4"));
        QCOMPARE(summary->topLevelItem(3)->text(2), QString("Arm 1 Meter 1"));

        // This second GuiServices only supplies a folder for the printed PDF.
        GuiServices files;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        const auto pdf = files.folder() / "summary.pdf";
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        confirm->PrintTo(printer);
        QVERIFY(std::filesystem::file_size(pdf) > 500);
        // SummaryHtml holds the same rows as the tree, one table cell per value.
        QVERIFY(confirm->SummaryHtml().contains("<td>Digital Output 4</td>"));
    }

    void fileNewFinishesIntoTheNewDocument()
    {
        velquist::test::TransferFixture t;
        GuiServices gui{t};
        CMainFrame frame(gui.services);
        frame.show();
        QAction* newConfig = nullptr;
        // Matched by the menu text with the shortcut after the tab and the & mnemonic removed.
        for (QAction* a : frame.findChildren<QAction*>())
            if (a->text().left(a->text().indexOf('\t')).remove('&').trimmed() == "New Tarnvale REZA Program Data File")
                newConfig = a;
        QVERIFY(newConfig);
        bool finished = false;
        // The wizard is modal, so trigger() blocks in its event loop. The zero timer queued
        // beforehand runs inside that loop and drives the wizard from there.
        QTimer::singleShot(0, [&] {
            auto* wizard = qobject_cast<CTV3Wizard*>(QApplication::activeModalWidget());
            // If no modal wizard is active, this returns and leaves finished false.
            if (!wizard)
                return;
            auto* box = dynamic_cast<CTV3BoxCfgDlg*>(wizard->currentPage());
            // Port row 2 is stored in the document as Port 3, one more than the row.
            box->portList()->setCurrentRow(2);
            wizard->next();
            auto* arm = dynamic_cast<CTV3ArmCfgDlg*>(wizard->currentPage());
            arm->typeList()->setCurrentIndex(1);
            // Address 7 on the first arm page becomes the document's base address, and arm 1's own
            // address reads 0.
            arm->addressBox()->setValue(7);
            for (int i = 0; i < 80 && !dynamic_cast<CTV3ConfirmDlg*>(wizard->currentPage()); ++i)
                wizard->next();
            finished = dynamic_cast<CTV3ConfirmDlg*>(wizard->currentPage()) != nullptr;
            // Finish closes the wizard, so trigger() returns with the new document active.
            wizard->button(QWizard::FinishButton)->click();
        });
        newConfig->trigger();
        QVERIFY(finished);
        auto* doc = static_cast<velquist::CTarn3Doc*>(frame.ActiveDocument());
        QVERIFY(doc);
        QCOMPARE(doc->Port(), 3);
        QCOMPARE(doc->BaseAddress(), 7);
        QCOMPARE(doc->ArmAddress(1), 0);
        QVERIFY(doc->IsModified());
        int arms = 0;
        // ConfigNumber succeeds for configuration 1 and reports one arm, the only one given a
        // type.
        QVERIFY(doc->ConfigNumber(1, arms));
        QCOMPARE(arms, 1);
        QCOMPARE(doc->Protocol(), int(velquist::CTarn3Doc::Minicomputer));
    }
};

QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
