// The thermal expansion calculator's window: reached from the main menu with its prompt,
// samples typed and added, the result and its unit, removing, copying and the plot.
#include "app/CMainFrame.h"
#include "calculator/CSamplePlot.h"
#include "calculator/CThermCalc.h"

#include "GuiServices.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using velquist::DensityUnit;
using velquist::test::GuiServices;

namespace {

// Types a sample into the fields and presses Add, as a person would.
void TypeSample(CThermCalc& dlg, const QString& temperature, const QString& density)
{
    // Each field is cleared before typing, because a refused add can leave text in a field and new
    // keys would be appended to it.
    dlg.temperatureEdit()->clear();
    QTest::keyClicks(dlg.temperatureEdit(), temperature);
    dlg.densityEdit()->clear();
    QTest::keyClicks(dlg.densityEdit(), density);
    QTest::mouseClick(dlg.addButton(), Qt::LeftButton);
}

// Texts of every row in order, used for comparisons and for the expected clipboard.
QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

} // namespace

class TestThermCalc : public QObject {
    Q_OBJECT
private slots:
    void openedFromTheMainMenuWithItsPrompt()
    {
        GuiServices s;
        CMainFrame frame(s.services);
        // Both the menu and the action are found by object name, then the action is checked to
        // belong to that menu.
        QMenu* tools = frame.menuBar()->findChild<QMenu*>("ToolsMenu");
        QVERIFY(tools);
        QAction* action = frame.findChild<QAction*>("ThermCalcAction");
        QVERIFY(action);
        QVERIFY(tools->actions().contains(action));
        QCOMPARE(action->statusTip(), QString("The Coefficient of Thermal Expansion Calculator "));
        QCOMPARE(action->toolTip(), QString("Used by the Tarnvale to calculate the CTL"));

        QString title;
        // The dialog is modal, so trigger blocks. This zero timer fires inside the dialog's event
        // loop, records the title and rejects the dialog so trigger returns. Any other modal
        // dialog is rejected too, leaving title empty so the comparison fails instead of hanging.
        QTimer::singleShot(0, [&title] {
            auto* dlg = qobject_cast<CThermCalc*>(QApplication::activeModalWidget());
            if (dlg) {
                title = dlg->windowTitle();
                dlg->reject();
            } else if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                other->reject();
            }
        });
        action->trigger();
        QCOMPARE(title, QString("Coefficient of Thermal Expansion Calculator"));
    }

    void fiveSamplesGiveTheResultAndThePlot()
    {
        GuiServices s;
        CThermCalc dlg(s.services);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Defaults are Fahrenheit and kg/m3, with the result unit per °F.
        QVERIFY(dlg.fahrenheitButton()->isChecked());
        QVERIFY(dlg.densityButton(DensityUnit::KgM3)->isChecked());
        QCOMPARE(dlg.unitLabel()->text(), QString("%/°F"));

        // Switched to Celsius before adding, so the samples are listed in °C.
        dlg.celsiusButton()->setChecked(true);
        for (auto [t, d] :
             {std::pair{"5", "861.4"}, {"12.5", "855.2"}, {"15", "853.1"}, {"25", "844.8"}, {"40", "832.3"}})
            TypeSample(dlg, t, d);
        QVERIFY(s.ui.messages.empty());
        QCOMPARE(dlg.sampleList()->count(), 5);
        // Temperature and density are right-aligned with six decimals and their units.
        QCOMPARE(dlg.sampleList()->item(0)->text(), QString("     5.000000 °C          861.400000 Kg/m3"));
        // Five samples give fifteen log lines, three per sample, as removingSamples also shows
        // with two samples and six lines.
        QCOMPARE(dlg.logList()->count(), 15);
        // An accepted add empties both fields.
        QCOMPARE(dlg.temperatureEdit()->text(), QString());
        QCOMPARE(dlg.densityEdit()->text(), QString());
        QCOMPARE(dlg.plot()->Plot().points.size(), std::size_t(5));
        // There is no curve until Calculate runs.
        QVERIFY(dlg.plot()->Plot().curve.empty());

        QTest::mouseClick(dlg.calculateButton(), Qt::LeftButton);
        QVERIFY(s.ui.messages.empty());
        // The figures of the worked example in the core tests (checked there against an
        // independent evaluation).
        QCOMPARE(dlg.resultEdit()->text(), QString("0.053945"));
        // Alpha60 is 0.00053945 per °F, which as a percentage is the 0.053945 shown in the result
        // field.
        QCOMPARE(Lines(dlg.detailsList()).last(), QString("   Alpha60 = 0.00053945 (1/deg F)"));
        QVERIFY(Lines(dlg.detailsList()).contains("   D60 = 852.6643 (Kg/m3)"));
        QVERIFY(!dlg.plot()->Plot().curve.empty());
        QVERIFY(!dlg.plot()->grab().isNull());

        QTest::mouseClick(dlg.resultUnitsBox(), Qt::LeftButton);
        QVERIFY(dlg.resultUnitsBox()->isChecked());
        QCOMPARE(dlg.unitLabel()->text(), QString("%/°C"));
        // Per °C is the per-°F figure times 1.8: 0.053945 × 1.8 = 0.097101. Unchecking restores
        // 0.053945.
        QCOMPARE(dlg.resultEdit()->text(), QString("0.097101"));
        QTest::mouseClick(dlg.resultUnitsBox(), Qt::LeftButton);
        QCOMPARE(dlg.unitLabel()->text(), QString("%/°F"));
        QCOMPARE(dlg.resultEdit()->text(), QString("0.053945"));

        // Copy: all lines without a selection, the selected ones with one.
        QTest::mouseClick(dlg.copyButton(), Qt::LeftButton);
        // With no selection, every line is copied, each ending in a newline.
        QCOMPARE(QApplication::clipboard()->text(), Lines(dlg.detailsList()).join('\n') + '\n');
        dlg.detailsList()->item(0)->setSelected(true);
        dlg.detailsList()->item(2)->setSelected(true);
        QTest::mouseClick(dlg.copyButton(), Qt::LeftButton);
        // Rows 0 and 2 are copied in list order, each ending in a newline.
        QCOMPARE(QApplication::clipboard()->text(), QString("***DeltaT***\n   DeltaT1 =  -5.5014\n"));

        // Adding clears the result.
        TypeSample(dlg, "30", "840.6");
        // A new sample clears both the result and the details.
        QCOMPARE(dlg.resultEdit()->text(), QString());
        QCOMPARE(dlg.detailsList()->count(), 0);
    }

    void refusedInputKeepsTheSamplesAndSaysWhy()
    {
        GuiServices s;
        CThermCalc dlg(s.services);
        // These are three refusals: an empty density, a temperature of 1000 and text that is not a
        // number. The last gives the same out-of-range message.
        TypeSample(dlg, "40", "");
        TypeSample(dlg, "1000", "850");
        TypeSample(dlg, "abc", "850");
        QCOMPARE(s.ui.messages, std::vector<std::string>({"No input data was entered or the density is out of range.",
                                                          "The entered temperature is out of range.",
                                                          "The entered temperature is out of range."}));
        QCOMPARE(dlg.sampleList()->count(), 0);
        // The temperature was the wrong field, so only it is emptied and the density stays.
        QCOMPARE(dlg.densityEdit()->text(), QString("850")); // only the wrong field is emptied
        QCOMPARE(dlg.temperatureEdit()->text(), QString());

        // Cleared so the next check sees only the three refusals made with no samples.
        s.ui.messages.clear();
        QTest::mouseClick(dlg.calculateButton(), Qt::LeftButton);
        QTest::mouseClick(dlg.removeSelectedButton(), Qt::LeftButton);
        QTest::mouseClick(dlg.removeAllButton(), Qt::LeftButton);
        QCOMPARE(s.ui.messages, std::vector<std::string>({"Not enough samples were entered.",
                                                          "Data cannot be removed because no data was selected.",
                                                          "Data cannot be removed because no data was entered."}));
    }

    void removingSamples()
    {
        GuiServices s;
        CThermCalc dlg(s.services);
        // API units are chosen before adding; temperatures stay in the default Fahrenheit.
        dlg.densityButton(DensityUnit::Api)->setChecked(true);
        TypeSample(dlg, "40", "30");
        TypeSample(dlg, "50", "31");
        TypeSample(dlg, "80", "32.1");
        // Row 1 is the second of the first sample's three log lines.
        QCOMPARE(dlg.logList()->item(1)->text(), QString("875.337402"));

        // Removing the middle sample renumbers the log, so the last sample becomes "Sample Number
        // 2", with its lines starting at row 3.
        dlg.sampleList()->setCurrentRow(1);
        QTest::mouseClick(dlg.removeSelectedButton(), Qt::LeftButton);
        QCOMPARE(dlg.sampleList()->count(), 2);
        QVERIFY(dlg.sampleList()->item(1)->text().startsWith("   80.000000 °F"));
        const QStringList log = Lines(dlg.logList());
        QCOMPARE(log.size(), 6);
        QCOMPARE(log[0], QString("---Sample Number 1---"));
        QCOMPARE(log[3], QString("---Sample Number 2---"));

        // Celsius is set just before Remove All, which puts both unit choices back to their
        // defaults.
        dlg.celsiusButton()->setChecked(true);
        QTest::mouseClick(dlg.removeAllButton(), Qt::LeftButton);
        QCOMPARE(dlg.sampleList()->count(), 0);
        QCOMPARE(dlg.logList()->count(), 0);
        QVERIFY(dlg.fahrenheitButton()->isChecked());
        QVERIFY(dlg.densityButton(DensityUnit::KgM3)->isChecked());
        QVERIFY(s.ui.messages.empty());
    }
};

QTEST_MAIN(TestThermCalc)
#include "tst_thermcalc.moc"
