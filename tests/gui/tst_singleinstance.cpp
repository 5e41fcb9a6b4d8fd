/*
 * Tests the rule that one running program claims a local socket and any later claimant steps
 * aside. A second claim fails and passes its arguments to the first. A socket left behind by a
 * server that is gone is taken over. A second launched program exits while the first keeps
 * running. After the first ends, only its settings file remains. Before each test, init points
 * VELQUIST_CONFIG_DIR at a fresh temporary folder.
 */
#include "app/SingleInstance.h"

#include "TempDir.h"

#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test its own settings folder, so its own instance name.
        m_dir = std::make_unique<velquist::test::TempDir>();
        // qputenv changes this process's environment, so the programs started later through
        // systemEnvironment inherit the same folder.
        qputenv("VELQUIST_CONFIG_DIR", QByteArray::fromStdString(m_dir->path().string()));
    }

    void secondClaimHandsItsArgumentsToTheFirst()
    {
        SingleInstance first;
        QVERIFY(first.Claim({}));
        // The spy exists before the second claim, so the signal cannot be missed.
        QSignalSpy received(&first, &SingleInstance::ArgumentsReceived);
        SingleInstance second;
        QVERIFY(!second.Claim({"/sites/north.T3X", "/sites/south.T3X"}));
        // The arguments arrive through the event loop, so the test waits for them rather than
        // checking at once.
        QVERIFY(received.wait(3000));
        QCOMPARE(received.front().front().toStringList(), QStringList({"/sites/north.T3X", "/sites/south.T3X"}));
    }

    void staleSocketOfACrashedInstanceIsTakenOver()
    {
        {
            // Destroyed at the closing brace, before the next claim is tried.
            QLocalServer crashed; // listens, then goes without answering
            QVERIFY(crashed.listen(SingleInstance::ServerPath()));
        }
        SingleInstance next;
        QVERIFY(next.Claim({}));
    }

    void secondProgramLeavesOneProcess()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(VELQUIST_GUI_PATH, {"--no-splash", "--quit-after", "6000"});
        QVERIFY(first.waitForStarted());
        // Wait until the first one listens.
        QElapsedTimer t;
        t.start();
        // Polls every 50 ms, for up to 5 s, for the first program's socket file. qWait keeps
        // events flowing meanwhile.
        while (!QFile::exists(SingleInstance::ServerPath()) && t.elapsed() < 5000)
            QTest::qWait(50);
        QVERIFY(QFile::exists(SingleInstance::ServerPath()));

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(VELQUIST_GUI_PATH, {"--no-splash"});
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitCode(), 0);
        // The second program ended with status 0 while the first is still running.
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate(); // SIGTERM closes it as the person's own close would
        QVERIFY(first.waitForFinished(5000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QVERIFY2(!QFile::exists(SingleInstance::ServerPath()), "the instance socket is gone");
        // Nothing but the settings file in the settings folder.
        const QStringList left = QDir(QString::fromStdString(m_dir->path().string()))
                                     .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        // Directories are listed too, so any leftover folder would also fail this check.
        QCOMPARE(left, QStringList({"VQ3X.INI"}));
    }

private:
    // Replaced in each init, which destroys the previous test's TempDir.
    std::unique_ptr<velquist::test::TempDir> m_dir;
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
