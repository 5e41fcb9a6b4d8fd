/*
 * Drives the terminal emulator window against a transfer fixture and test GUI services. It checks
 * which arm a typed command reaches, how the command line and transcript respond, and what the
 * Commands menu holds. The first test shows the window and types real keystrokes, then reads the
 * commands the fixture's controller recorded. A second view over the same document and services
 * shows that command history survives beyond one window.
 */
#include "terminal/CEmulatorView.h"

#include "terminal/CommandInterpreter.h"

#include "GuiServices.h"
#include "TransferFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

class TestEmulatorView : public QObject {
    Q_OBJECT
private slots:
    void typedLinesGoToTheChosenArm()
    {
        velquist::test::TransferFixture t;
        // Two arms with controller addresses 0 and 5; a command sent through the second list entry
        // is later recorded with address 5.
        t.doc->SetArmAddress(1, 0);
        t.doc->SetArmAddress(2, 5);
        t.ports.OpenPort(1, false, nullptr);
        // The fake controller echoes each command with " 1" appended, so every send gets a reply.
        t.controller->answer = [](int, const std::string& text) { return text + " 1"; };
        velquist::test::GuiServices g(t);
        CEmulatorView view(*t.doc, g.services);
        view.show();
        view.activateWindow();
        // Key clicks only reach the command line once the window is really active, so the test
        // waits for that first.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.commandLine()->setFocus();

        QCOMPARE(view.windowTitle(), QString("Terminal Emulator - SITE.T3X"));
        QCOMPARE(view.armList()->itemText(0), QString("Arm 1"));
        QCOMPARE(view.armList()->itemText(1), QString("Arm 3"));

        QTest::keyClicks(view.commandLine(), "eq");
        // Typed letters are expected in upper case; the later "pv sy 111abc" case shows the
        // trailing "abc" is left as typed.
        QCOMPARE(view.commandLine()->text(), QString("EQ"));
        QTest::keyClick(view.commandLine(), Qt::Key_Return);
        QCOMPARE(view.commandLine()->text(), QString());
        QVERIFY(view.transcript()->toPlainText().startsWith("01EQ"));

        view.armList()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt raises only on user choice, so the
        // test emits it to switch arms.
        emit view.armList()->activated(1);
        QTest::keyClicks(view.commandLine(), "pv sy 111abc");
        QTest::keyClick(view.commandLine(), Qt::Key_Return);
        QCOMPARE(t.controller->commands.back(), (std::pair<int, std::string>{5, "PV SY 111abc"}));

        // F4 sends EQ; Up recalls the lines typed, newest first, also in a new window.
        QTest::keyClick(view.commandLine(), Qt::Key_F4);
        QCOMPARE(t.controller->commands.back().second, std::string("EQ"));
        QTest::keyClick(view.commandLine(), Qt::Key_Up);
        QCOMPARE(view.commandLine()->text(), QString("PV SY 111abc"));
        CEmulatorView again(*t.doc, g.services);
        // The new window reads the shared history, newest first, so history is not held per
        // window.
        QCOMPARE(again.History(), (QStringList{"PV SY 111abc", "EQ"}));

        view.SetTimeStamps(true);
        // Turning time stamps on re-renders existing transcript lines with an HH:MM:SS prefix and
        // two spaces.
        QVERIFY(view.transcript()->toPlainText().contains(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d  01EQ")));
    }

    void commandsMenuHoldsTheCommandSet()
    {
        velquist::test::TransferFixture t;
        velquist::test::GuiServices g(t);
        CEmulatorView view(*t.doc, g.services);
        QMenu* commands = view.menuBar()->findChild<QMenu*>("CommandsMenu");
        QVERIFY(commands);
        int entries = 0;
        for (QAction* sub : commands->actions())
            for (QAction* entry : sub->menu()->actions()) {
                ++entries;
                QVERIFY(!entry->statusTip().isEmpty());
            }
        QCOMPARE(entries, 95);
    }
};

QTEST_MAIN(TestEmulatorView)
#include "tst_emulatorview.moc"
