/*
 * Exercises the parameter edit dialogs with Qt Test. Each slot builds a CParam record through the
 * helpers and wraps it in a CParamEditDlg::Setup. It then constructs a dialog and checks its
 * widgets, its focus, its validation messages and what NewValue and NewLevel return after accept.
 * Each data-driven slot pairs a _data table with a slot that QFETCHes one row at a time. In the
 * validation rows, messages go to a ScriptedUi, so each failure is read from its messages list.
 * The factory rows check which dialog class ParamEditDlgFactory::Create picks for a directory and
 * code pair.
 */
#include "views/CAdditiveBitmapDlg.h"
#include "views/CAlarmBitmapDlg.h"
#include "views/CBitmapParamEditDlg.h"
#include "views/CParamEditDlg.h"
#include "views/ParamEditDlgFactory.h"

#include "ScriptedUi.h"
#include "model/CDirectory.h"
#include "model/CParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using velquist::CDirectory;
using velquist::CParam;

namespace {

// Builds an integer record with range 0 to 999 and one value slot. The width feeds the "%*.*d"
// format, so with the default of 3 a stored "5" appears as "005" in the new-value field.
CParam integerParam(int width = 3)
{
    CParam p;
    p.code = 105;
    p.type = 2;
    p.format = "%*.*d";
    p.width = std::uint8_t(width);
    p.minimum = 0;
    p.maximum = 999;
    p.name = "105 Batch Limit";
    p.description = "Largest batch the arm may deliver";
    p.ResizeValues(1);
    return p;
}

// Builds a text record whose maximum acts as the length limit: textParam(8) accepts eight
// characters and rejects nine. The validation rows pass group 12 and code 732 to get the
// time-of-day text checks.
CParam textParam(float maximum, int group = 1, int code = 10)
{
    CParam p;
    p.code = std::uint16_t(code);
    p.group = std::uint8_t(group);
    p.type = CParam::kTextType;
    p.maximum = maximum;
    p.name = "010 Text";
    return p;
}

// Setup keeps a pointer to p, so the record must outlive the dialog. The hint comes from
// RangeHint, which is "(0 - 999)" for integerParam. A null ui means no ScriptedUi collects
// messages.
CParamEditDlg::Setup setupFor(const CParam& p, std::string stored, velquist::Ui* ui = nullptr)
{
    CParamEditDlg::Setup s;
    s.param = &p;
    s.title = "System 105 - Batch Limit";
    s.currentValue = std::move(stored);
    s.description = p.description;
    s.hint = p.RangeHint();
    s.helpContext = 11105;
    s.ui = ui;
    return s;
}

} // namespace

class TestParamEditDlg : public QObject {
    Q_OBJECT
private slots:
    // The flags kReadOnly and kBlending become the applicability text "Read Only, Blending". The
    // current-value field shows the stored string as given, while the new-value field reformats it
    // to width 3. The option list stays disabled because kHasOptions is not set.
    void fieldsFilledFromRecord()
    {
        CParam p = integerParam();
        p.flags = CParam::kReadOnly | CParam::kBlending;
        CParamEditDlg dlg(setupFor(p, "5"));
        QCOMPARE(dlg.windowTitle(), QString("Edit Program Code Data"));
        QCOMPARE(dlg.titleLabel()->text(), QString("System 105 - Batch Limit"));
        QCOMPARE(dlg.currentValueEdit()->text(), QString("5"));
        QVERIFY(dlg.currentValueEdit()->isReadOnly());
        QCOMPARE(dlg.newValueEdit()->text(), QString("005"));
        QVERIFY(dlg.newValueEdit()->isVisibleTo(&dlg));
        QVERIFY(!dlg.optionList()->isEnabled());
        QCOMPARE(dlg.hintLabel()->text(), QString("(0 - 999)"));
        QCOMPARE(dlg.descriptionLabel()->text(), QString("Largest batch the arm may deliver"));
        QCOMPARE(dlg.applicabilityLabel()->text(), QString("Read Only, Blending"));
        QCOMPARE(dlg.property("helpContext").toInt(), 11105);
    }

    // Clicking the button box's Help button emits helpRequested once, carrying the Setup's
    // helpContext of 11105.
    void helpButtonReportsContext()
    {
        CParam p = integerParam();
        CParamEditDlg dlg(setupFor(p, "5"));
        QSignalSpy spy(&dlg, &CParamEditDlg::helpRequested);
        dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 11105);
    }

    // F1 is sent to whichever widget has focus, so the help shortcut must work from inside the
    // field and not only from the dialog itself.
    void f1ReportsContext()
    {
        CParam p = integerParam();
        CParamEditDlg dlg(setupFor(p, "5"));
        QSignalSpy spy(&dlg, &CParamEditDlg::helpRequested);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::keyClick(dlg.focusWidget(), Qt::Key_F1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 11105);
    }

    // Opening the dialog and typing replaces the value; Enter sends what was typed.
    void typingReplacesNewValue()
    {
        CParam p = integerParam();
        CParamEditDlg dlg(setupFor(p, "5"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Focus starts on the new-value field with its whole text selected, so typing "42"
        // replaces "005" instead of appending to it.
        QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(dlg.newValueEdit()));
        QCOMPARE(dlg.newValueEdit()->selectedText(), QString("005"));
        QTest::keyClicks(dlg.focusWidget(), "42");
        QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.NewValue(), std::string("42"));
    }

    // With kHasOptions the option list gets first focus. A bitmap dialog instead focuses its first
    // check box.
    void focusOnOptionListOrFirstBox()
    {
        CParam p = integerParam();
        p.flags = CParam::kHasOptions;
        p.maximum = 1;
        p.options = {"No", "Yes"};
        CParamEditDlg options(setupFor(p, "1 Yes"));
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        QCOMPARE(options.focusWidget(), static_cast<QWidget*>(options.optionList()));

        CParam alarms = integerParam();
        CAlarmBitmapDlg boxes(setupFor(alarms, "0"));
        boxes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&boxes));
        QCOMPARE(boxes.focusWidget(), static_cast<QWidget*>(boxes.checkBoxes().first()));
    }

    // Each option text gets its zero-padded index as a prefix. The stored "2 Ratio" preselects
    // index 2, and after index 3 is chosen, NewValue returns the whole entry text "003 Hybrid".
    void optionListEntriesAndPreselection()
    {
        CParam p = integerParam();
        p.flags = CParam::kHasOptions;
        p.maximum = 3;
        p.options = {"Sequential", "Blending", "Ratio", "Hybrid"};
        CParamEditDlg dlg(setupFor(p, "2 Ratio"));
        QComboBox* list = dlg.optionList();
        QVERIFY(list->isVisibleTo(&dlg));
        QVERIFY(!dlg.newValueEdit()->isVisibleTo(&dlg));
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        QCOMPARE(entries, QStringList({"000 Sequential", "001 Blending", "002 Ratio", "003 Hybrid"}));
        QCOMPARE(list->currentIndex(), 2);
        QCOMPARE(dlg.hintLabel()->text(), QString("Select desired option from list"));

        list->setCurrentIndex(3);
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.NewValue(), std::string("003 Hybrid"));
    }

    // The stored 7 lies beyond the two options, so no entry is selected (index -1). Accept then
    // returns the number formatted to width 3, "007".
    void optionNumberOutsideListKeepsValue()
    {
        CParam p = integerParam();
        p.flags = CParam::kHasOptions;
        p.maximum = 1;
        p.options = {"No", "Yes"};
        CParamEditDlg dlg(setupFor(p, "7"));
        QCOMPARE(dlg.optionList()->currentIndex(), -1);
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.NewValue(), std::string("007"));
    }

    void validation_data()
    {
        QTest::addColumn<int>("kind"); // 0 text, 1 time-of-day text, 2 integer
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("result"); // stored value, or the message shown

        // Both rejected time rows expect this same message, whether the hour is out of range or
        // the separator is wrong.
        const QString time = "Must be valid time string of form HH:MMT where T=A (AM), P (PM) or M (Military)";
        QTest::newRow("text within limit") << 0 << "ABCDEFGH" << true << "ABCDEFGH";
        QTest::newRow("text too long") << 0 << "ABCDEFGHI" << false << "Please enter no more than 8 characters.";
        // Accepted input is stored in upper case, so "12:30p" becomes "12:30P".
        QTest::newRow("time pm lower case") << 1 << "12:30p" << true << "12:30P";
        QTest::newRow("time military") << 1 << "23:15M" << true << "23:15M";
        QTest::newRow("time 13 am") << 1 << "13:00A" << false << time;
        QTest::newRow("time without colon") << 1 << "09-30M" << false << time;
        QTest::newRow("number in range") << 2 << "42" << true << "42";
        QTest::newRow("number far out") << 2 << "1e39" << false << "Value out of range";
        // 1000 is only one above the maximum of 999 and gets the range message built from the
        // limits, while 1e39 expects the separate "Value out of range" message.
        QTest::newRow("number above maximum") << 2 << "1000" << false << "Please enter a number between 0 and 999.";
    }

    void validation()
    {
        QFETCH(int, kind);
        QFETCH(QString, input);
        QFETCH(bool, accepted);
        QFETCH(QString, result);

        // kind picks the record: 0 is text limited to 8 characters, 1 is the time-of-day text
        // record, and 2 is the 0 to 999 integer.
        const CParam p = kind == 0 ? textParam(8) : kind == 1 ? textParam(6, 12, 732) : integerParam();
        velquist::test::ScriptedUi ui;
        CParamEditDlg dlg(setupFor(p, "", &ui));
        dlg.show();
        // The window must be active, because the rejected branch checks that the new-value field
        // has keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.newValueEdit()->setText(input);
        dlg.accept();

        if (accepted) {
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QVERIFY(ui.messages.empty());
            QCOMPARE(QString::fromStdString(dlg.NewValue()), result);
        } else {
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            QCOMPARE(ui.messages.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(ui.messages[0]), result);
            QVERIFY(dlg.newValueEdit()->hasFocus());
            QVERIFY(dlg.NewValue().empty());
        }
    }

    void textInDocumentCodePage()
    {
        // Byte A0 is a Cyrillic small a in code page 866 (index 1) and a no-break space in 1252.
        const CParam p = textParam(8);
        // The stored value is a byte string in the record's code page. Setting codePage 1 makes
        // the field display it decoded, and accept returns the same bytes unchanged.
        CParamEditDlg::Setup s = setupFor(p, "\xA0\x42");
        s.codePage = 1;
        // The font from Setup is applied to both the current-value and new-value fields.
        QFont font("KRT 866 Bold (DOS Cyrillic)");
        s.textFont = font;
        CParamEditDlg dlg(s);
        QCOMPARE(dlg.newValueEdit()->text(), QString::fromUtf8("\xD0\xB0"
                                                               "B"));
        QCOMPARE(dlg.newValueEdit()->font().family(), font.family());
        QCOMPARE(dlg.currentValueEdit()->font().family(), font.family());
        dlg.accept();
        QCOMPARE(dlg.NewValue(), std::string("\xA0\x42"));
    }

    void securityLevel_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("shown");
        // A stored level of -1 leaves the list with no selection (index -1). levelFixed only
        // disables the list, and NewLevel still returns the stored level. Index 2 is the item
        // labelled "Level 3".
        QTest::newRow("no level") << -1 << false << -1;
        QTest::newRow("level 3") << 2 << false << 2;
        QTest::newRow("fixed") << 4 << true << 4;
        QTest::newRow("fixed without level") << -1 << true << -1;
    }

    void securityLevel()
    {
        QFETCH(int, stored);
        QFETCH(bool, fixed);
        QFETCH(int, shown);
        const CParam p = integerParam();
        CParamEditDlg::Setup s = setupFor(p, "1");
        s.securityLevel = stored;
        s.levelFixed = fixed;
        CParamEditDlg dlg(s);
        QComboBox* levels = dlg.levelList();
        QCOMPARE(levels->count(), 5);
        QCOMPARE(levels->itemText(0), QString("Level 1"));
        QCOMPARE(levels->itemText(4), QString("Level 5"));
        QCOMPARE(levels->currentIndex(), shown);
        QCOMPARE(levels->isEnabled(), !fixed);
        dlg.accept();
        QCOMPARE(dlg.NewLevel(), stored);
    }

    // NewLevel returns the zero-based list index, so choosing the second item gives 1.
    void chosenLevelReturned()
    {
        const CParam p = integerParam();
        CParamEditDlg dlg(setupFor(p, "1"));
        dlg.levelList()->setCurrentIndex(1);
        dlg.accept();
        QCOMPARE(dlg.NewLevel(), 1);
    }

    // Code 605 gives three check boxes and no new-value field. The stored 5 is binary 101, so
    // boxes 0 and 2 are checked.
    void alarmBoxesFromAndToValue()
    {
        CParam p = integerParam();
        p.code = 605;
        CAlarmBitmapDlg dlg(setupFor(p, "5"));
        const auto& boxes = dlg.checkBoxes();
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[0]->text(), QString("Allow Clearing in Run or Ready Mode"));
        QCOMPARE(boxes[0]->isChecked(), true);
        QCOMPARE(boxes[1]->isChecked(), false);
        QCOMPARE(boxes[2]->isChecked(), true);
        QCOMPARE(dlg.explanationLabel()->text(), QString("Check the appropriate boxes for desired function"));
        QVERIFY(dlg.newValueEdit() == nullptr);

        // Through the real OK button of a running dialog.
        QTimer::singleShot(0, &dlg,
                           [&dlg] { dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
        // exec runs a local event loop, and the zero-delay timer clicks OK only once that loop is
        // running.
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.NewValue(), std::string("5"));

        // Unchecking box 2 leaves only bit 0, so NewValue becomes "1".
        boxes[2]->setChecked(false);
        dlg.accept();
        QCOMPARE(dlg.NewValue(), std::string("1"));
    }

    void additiveLabels()
    {
        CParam p = integerParam();
        p.code = 98;
        // 8388609 is 2^23 + 1, so bits 0 and 23 check boxes 0 and 23. Accept recombines them into
        // the same number.
        CAdditiveBitmapDlg dlg(setupFor(p, "8388609")); // additives 1 and 24
        const auto& boxes = dlg.checkBoxes();
        QCOMPARE(boxes.size(), 24);
        QCOMPARE(boxes[0]->text(), QString("Additive 1"));
        QCOMPARE(boxes[1]->text(), QString("Additve 2"));
        QCOMPARE(boxes[23]->text(), QString("Additive 24"));
        QVERIFY(boxes[0]->isChecked() && boxes[23]->isChecked());
        dlg.accept();
        QCOMPARE(dlg.NewValue(), std::string("8388609"));
    }

    // The same code can map to different classes by directory: 605 gets the alarm dialog under
    // System but the plain dialog under Arm. Codes with no special dialog, such as 105 and 813,
    // also get CParamEditDlg.
    void factoryPicksDialog_data()
    {
        QTest::addColumn<int>("directory");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("className");
        QTest::newRow("System 605") << int(CDirectory::System) << 605 << "CAlarmBitmapDlg";
        QTest::newRow("System 812") << int(CDirectory::System) << 812 << "CMeterBitmapDlg";
        QTest::newRow("System 813") << int(CDirectory::System) << 813 << "CParamEditDlg";
        QTest::newRow("System 98") << int(CDirectory::System) << 98 << "CAdditiveBitmapDlg";
        QTest::newRow("Recipe 19") << int(CDirectory::Recipe) << 19 << "CProductBitmapDlg";
        QTest::newRow("Arm 605") << int(CDirectory::Arm) << 605 << "CParamEditDlg";
        QTest::newRow("System 105") << int(CDirectory::System) << 105 << "CParamEditDlg";
    }

    void factoryPicksDialog()
    {
        QFETCH(int, directory);
        QFETCH(int, code);
        QFETCH(QString, className);
        const CParam p = integerParam();
        // Create returns an owned pointer, held here by unique_ptr. metaObject reports the most
        // derived class, so the comparison sees the real subclass.
        std::unique_ptr<CParamEditDlg> dlg(ParamEditDlgFactory::Create(directory, code, setupFor(p, "0")));
        QCOMPARE(QString(dlg->metaObject()->className()), className);
    }
};

QTEST_MAIN(TestParamEditDlg)
#include "tst_parameditdlg.moc"
