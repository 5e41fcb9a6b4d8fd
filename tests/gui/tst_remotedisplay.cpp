/*
 * Runs the remote display hand-over on a shown main frame. A starter that only records its
 * argument lists replaces the real one, the action is triggered on an opened configuration, and
 * lines are then written to the return server's local socket as a companion would. On launch the
 * frame must minimize and release port 1, and it must ignore an unknown line. On the finished
 * message it must come back, reopen the port and run the device check again, even while a nested
 * event loop runs as the connection closes.
 */
#include "app/CMainFrame.h"
#include "document/CTarn3Doc.h"
#include "platform/ProgramStarter.h"
#include "retrieval/CompanionReturnServer.h"
#include "retrieval/RemoteDisplayCommands.h"

#include "GuiServices.h"
#include "TransferFixture.h"

#include <QAction>
#include <QLocalSocket>
#include <QMdiArea>
#include <QRegularExpression>
#include <QtTest>

using namespace velquist;

namespace {

class RecordingStarter : public ProgramStarter {
public:
    // Points at the test's vector. Each Start appends its arguments and reports success, and Find
    // answers "/bin/<name>" for any name.
    std::vector<std::vector<std::string>>* started = nullptr;
    std::optional<std::filesystem::path> Find(const std::string& name) const override { return "/bin/" + name; }
    bool Start(const std::filesystem::path&, const std::vector<std::string>& arguments) override
    {
        started->push_back(arguments);
        return true;
    }
};

// What a companion does when it closes: one line on the return socket.
void Send(const QString& path, const QByteArray& line)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    // Waits up to 2 seconds for the connection and up to 2 seconds for the line to be written.
    QVERIFY(socket.waitForConnected(2000));
    socket.write(line);
    QVERIFY(socket.waitForBytesWritten(2000));
    socket.disconnectFromServer();
}

} // namespace

class TestRemoteDisplay : public QObject {
    Q_OBJECT
private slots:
    void handOverAndReturn();
};

void TestRemoteDisplay::handOverAndReturn()
{
    test::TransferFixture t;
    t.doc->SetProtocol(CTarn3Doc::Minicomputer);
    const auto file = t.dir / "SITE.T3X";
    std::string error;
    // The configuration is saved with the Minicomputer protocol first, so the frame can open it
    // from disk.
    QVERIFY(t.doc->SaveFile(file, error));
    test::GuiServices gui{t};
    CMainFrame frame(gui.services);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    RemoteDisplayCommands& commands = *frame.remoteDisplay();
    QVERIFY2(!commands.remoteDisplayAction()->isEnabled(), "no configuration open");
    QCOMPARE(commands.remoteDisplayAction()->statusTip(), QString("Launch the Remote Keypad/Display interface"));
    QCOMPARE(commands.interactiveDisplayAction()->statusTip(),
             QString("Launches an interactive remote display (local keypad/display remain active)"));

    std::vector<std::vector<std::string>> started;
    auto starter = std::make_unique<RecordingStarter>();
    starter->started = &started;
    // Swapped in before the file is opened, so the trigger below records its arguments instead of
    // starting a program.
    commands.SetStarter(std::move(starter));
    QVERIFY(frame.OpenFile(QString::fromStdString(file.string())));
    QVERIFY(commands.remoteDisplayAction()->isEnabled());
    auto* doc = dynamic_cast<CTarn3Doc*>(frame.ActiveDocument());
    QVERIFY(doc);

    commands.remoteDisplayAction()->trigger();
    QCOMPARE(started.size(), std::size_t(1));
    // For this configuration the companion gets "MASTER", "COM1" and "QUAD". While it runs, the
    // frame is minimized, port 1 is closed and the document has no controller.
    QCOMPARE(started[0], (std::vector<std::string>{"MASTER", "COM1", "QUAD"}));
    QVERIFY(frame.isMinimized());
    QCOMPARE(frame.windowTitle(), QString("Velquist"));
    QVERIFY(!t.ports.GetPort(1));
    QCOMPARE(doc->ConnectionState(), CTarn3Doc::NoController);

    // Only the two messages count.
    const QString path = commands.returnServer().Path();
    QVERIFY(!path.isEmpty());
    // Cleared so that any command seen after the unknown "Hello" line would show the line was
    // acted on; a warning matching "ignored.*Hello" is expected instead.
    t.controller->commands.clear();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ignored.*Hello"));
    Send(path, "Hello\n");
    QTest::qWait(200);
    QVERIFY(frame.isMinimized());
    QVERIFY(t.controller->commands.empty());

    // A message box in the device check runs an event loop of its own, in which the
    // companion's connection goes away.
    bool waited = false;
    connect(&commands.returnServer(), &CompanionReturnServer::CompanionFinished, this, [&waited] {
        // Spins a nested event loop for 300 ms inside the CompanionFinished handler.
        QTest::qWait(300);
        waited = true;
    });
    Send(path, "RemoteDisplayDone\n");
    QTRY_VERIFY(waited);
    QTRY_VERIFY(!frame.isMinimized());
    QTRY_VERIFY(t.ports.GetPort(1) != nullptr);
    // "PV SY 111" as the first text sent shows that the check started afresh after the port
    // reopened.
    QVERIFY2(!t.controller->Texts().empty() && t.controller->Texts().front() == "PV SY 111",
             "the device check ran again");
    QVERIFY(doc->ConnectionState() >= CTarn3Doc::Identified);
    QVERIFY(t.ui.messages.empty());
}

QTEST_MAIN(TestRemoteDisplay)
#include "tst_remotedisplay.moc"
