// The report dialogs: the item dialog's checks on OK in their order (place, format, advanced
// options), what its fields show by type and data item, the advanced dialog's offset rule and
// Cancel, the options dialog's page sizes, and the report selection.
#include "reports/CReport.h"
#include "reports/CReportDestDlg.h"
#include "reports/CReportItemAdvancedDlg.h"
#include "reports/CReportItemDlg.h"
#include "reports/CReportOptionsDlg.h"

#include "ReportFixtures.h"
#include "ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace velquist;
using namespace velquist::test;

class TstReportDialogs : public QObject {
    Q_OBJECT
private slots:
    void itemDialogRefusesAnotherEntrysPlaceAndKeepsItsOwn();
    void itemDialogChecksTheFormatThenTheAdvancedOptions();
    void itemDialogShowsRegisterSampleAndFormatByType();
    void advancedDialogOffersTheOffsetOnlyWhereItCanIndex();
    void optionsDialogOpensOnTheSizeAndAppliesItsRules();
    void destinationDialogGivesTheButtonsIndex();
};

namespace {

struct Fixture {
    // The catalogue is declared before the report, so it is built first and the report's pointer
    // to it is valid. The ui collects the messages the dialogs show.
    Fixture() : catalogue(ReportCatalogue()), report(&catalogue) { report.OnNewDocument(); }
    DataItemCatalogue catalogue;
    CReport report;
    ScriptedUi ui;
};

} // namespace

void TstReportDialogs::itemDialogRefusesAnotherEntrysPlaceAndKeepsItsOwn()
{
    Fixture f;
    f.report.AddEntry(TextEntry(1, 4, "other"));
    ReportItem& mine = f.report.AddEntry(TextEntry(6, 0, "mine"));
    CReportItemDlg dlg(mine, f.report, f.catalogue, f.ui);
    dlg.lineField()->setValue(2);
    dlg.columnField()->setValue(5);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Rejected)); // still open
    // The message, with its double blank, must be the only one shown.
    QVERIFY(f.ui.messages ==
            std::vector<std::string>{"Already an item at that line/column -  choose another line or column"});

    dlg.lineField()->setValue(7);
    dlg.columnField()->setValue(1);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Entry().line, 6);
    QCOMPARE(dlg.Entry().text, std::string("mine"));
}

void TstReportDialogs::itemDialogChecksTheFormatThenTheAdvancedOptions()
{
    Fixture f;
    // A transaction number with "%6d" fails the format check, which runs before the advanced
    // options are looked at.
    auto entry = ValueEntry(0, 0, ReportKeys::TransactionNumber(), "%6d", f.catalogue);
    CReportItemDlg dlg(*entry, f.report, f.catalogue, f.ui);
    dlg.accept();
    QCOMPARE(f.ui.messages.back(),
             std::string("Invalid Format String - Missing required modifier.(ld for Long Integer?)."));
    QCOMPARE(dlg.result(), int(QDialog::Rejected));

    // The advanced dialog edits the format; its checks run again on OK here.
    dlg.editAdvanced = [](ReportItem& e) {
        e.format = "%6ld";
        e.printCondition = 2; // needs a reference
        return true;
    };
    // The button is found by its text including the mnemonic. The click runs editAdvanced, and the
    // format label then shows the new "%6ld".
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->text() == "&Advanced...")
            b->click();
    QCOMPARE(dlg.formatLabel()->text(), QString("%6ld"));
    dlg.accept();
    // With the format now valid, the print condition set by the hook is the one refused.
    QCOMPARE(f.ui.messages.back(), std::string("Function selected requires a valid reference register "));
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TstReportDialogs::itemDialogShowsRegisterSampleAndFormatByType()
{
    Fixture f;
    const ReportItem fresh(0, 0, "New Item");
    CReportItemDlg dlg(fresh, f.report, f.catalogue, f.ui);
    // A new user text: the value is editable and the register label is disabled.
    QVERIFY(!dlg.valueField()->isReadOnly());
    QVERIFY(!dlg.registerLabel()->isEnabled());

    // setCurrentIndex doesn't emit activated, so the test emits it itself to run the dialog's type
    // handler.
    dlg.typeField()->setCurrentIndex(ReportItem::DataValue);
    emit dlg.typeField()->activated(ReportItem::DataValue);
    QVERIFY(dlg.valueField()->isReadOnly());
    QCOMPARE(dlg.registerLabel()->text(), QString("<none>"));
    dlg.SetDataItem(ReportKeys::MeterFlowRate(3));
    QCOMPARE(dlg.registerLabel()->text(), QString("Meter Flow Rate(3)"));
    QCOMPARE(dlg.formatLabel()->text(), QString("%8.2f"));
    // The sample is 9999 printed with "%8.2f": "9999.00" is 7 characters, padded to 8 with a
    // leading blank.
    QCOMPARE(dlg.valueField()->text(), QString(" 9999.00"));

    emit dlg.typeField()->activated(ReportItem::DataDescription);
    // As a description, the register label drops the "(3)" index and the value shows the name
    // under "%s".
    QCOMPARE(dlg.registerLabel()->text(), QString("Meter Flow Rate"));
    QCOMPARE(dlg.formatLabel()->text(), QString("%s"));
    QCOMPARE(dlg.valueField()->text(), QString("Meter Flow Rate"));

    // An option text is listed as a value.
    auto status = ValueEntry(0, 0, ReportKeys::BayStatus(), "%s", f.catalogue);
    status->itemType = ReportItem::DataValueText;
    CReportItemDlg options(*status, f.report, f.catalogue, f.ui);
    // An entry of type DataValueText is listed under DataValue, and its value field shows the
    // option text.
    QCOMPARE(options.typeField()->currentIndex(), int(ReportItem::DataValue));
    QCOMPARE(options.valueField()->text(), QString("Idle"));
}

void TstReportDialogs::advancedDialogOffersTheOffsetOnlyWhereItCanIndex()
{
    Fixture f;
    auto entry = ValueEntry(0, 0, ReportKeys::BatchGross(1), "%9.1f", f.catalogue);
    CReportItemAdvancedDlg dlg(*entry, f.catalogue, f.ui);
    QCOMPARE(dlg.referenceLabel()->text(), QString("<none>"));
    // The offset stays disabled with no reference and with a floating-point one; BatchNumber(2)
    // enables it.
    QVERIFY(!dlg.offsetField()->isEnabled());
    dlg.SetReference(ReportKeys::MeterFlowRate(2)); // floating point: no offset
    QCOMPARE(dlg.referenceLabel()->text(), QString("Meter Flow Rate(2)"));
    QVERIFY(!dlg.offsetField()->isEnabled());
    dlg.SetReference(ReportKeys::BatchNumber(2));
    QVERIFY(dlg.offsetField()->isEnabled());
    dlg.offsetField()->setChecked(true);
    dlg.conditionField()->setCurrentIndex(7); // this recipe: a batch item has no recipe offset
    dlg.accept();
    // Condition 7 with the offset checked is refused and the dialog stays open. Condition 3 is
    // taken, and Entry() then holds the offset flag as 1 and the new reference.
    QVERIFY(f.ui.messages ==
            std::vector<std::string>{"Function selected requires a register that has a recipe offset"});
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    dlg.conditionField()->setCurrentIndex(3);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Entry().referenceAsOffset, 1);
    QCOMPARE(dlg.Entry().referenceKey, ReportKeys::BatchNumber(2));
    QCOMPARE(entry->referenceKey, 0u); // the entry itself changes only through its dialog

    // A user text has no format of its own to change.
    CReportItemAdvancedDlg text(ReportItem(0, 0, "x"), f.catalogue, f.ui);
    QVERIFY(!text.formatField()->isEnabled());
}

void TstReportDialogs::optionsDialogOpensOnTheSizeAndAppliesItsRules()
{
    Fixture f;
    // A 132 by 60 page opens with the wide size picked and the columns field disabled; 40 by 20
    // opens as a custom size.
    f.report.SetPageSize(132, 60);
    CReportOptionsDlg wide(f.report);
    QVERIFY(wide.wideSize()->isChecked());
    QVERIFY(!wide.columnsField()->isEnabled());

    f.report.SetPageSize(40, 20);
    CReportOptionsDlg dlg(f.report);
    QVERIFY(dlg.customSize()->isChecked());
    QVERIFY(dlg.columnsField()->isEnabled());
    dlg.linesField()->setValue(0); // not taken: both must be above 0
    dlg.pagesField()->setValue(3);
    dlg.titleField()->setText("Prove ticket");
    dlg.formFeedField()->setChecked(false);
    dlg.characterSetField()->setCurrentIndex(2);
    QVERIFY(dlg.Apply(f.report));
    QCOMPARE(f.report.Columns(), 40);
    QCOMPARE(f.report.LinesPerPage(), 20);
    // Total lines are lines per page times pages: 20 × 3 = 60.
    QCOMPARE(f.report.TotalLines(), 60);
    QCOMPARE(f.report.ReportTitle(), std::string("Prove ticket"));
    QVERIFY(!f.report.EndWithFormFeed());
    QCOMPARE(f.report.CharacterSet(), 2);

    CReportOptionsDlg again(f.report);
    again.defaultSize()->setChecked(true);
    QVERIFY(!again.Apply(f.report)); // the character set did not change
    // The default size of 80 columns by 60 lines is applied even though Apply returned false.
    QCOMPARE(f.report.Columns(), 80);
    QCOMPARE(f.report.LinesPerPage(), 60);
}

void TstReportDialogs::destinationDialogGivesTheButtonsIndex()
{
    CReportDestDlg dlg;
    QCOMPARE(dlg.windowTitle(), QString("Select Report"));
    const auto buttons = dlg.findChildren<QPushButton*>();
    QPushButton* prove = nullptr;
    for (QPushButton* b : buttons)
        if (b->text() == "Prove Report")
            prove = b;
    QVERIFY(prove);
    // Clicking the button accepts the dialog, and Index gives 4 for it.
    prove->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Index(), std::optional<int>(4));
}

QTEST_MAIN(TstReportDialogs)
#include "tst_reportdialogs.moc"
