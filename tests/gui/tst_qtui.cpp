/*
 * Drives QtUi from outside. A timer polls for the active modal widget and answers each message
 * box, so every blocking call returns and the test can record what the box showed. Data-driven
 * slots map each button set and pressed button to a result, and check the result given for a box
 * closed without a button. Other slots check that RunCommand splits a command line itself with no
 * shell, that wait cursors nest over a cursor set elsewhere, and that status text, file filters,
 * the list chooser and decoding of core text behave as the rows give.
 */
#include "app/CStringArrayDialog.h"
#include "app/QtUi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

using velquist::MsgButtons;
using velquist::MsgIcon;
using velquist::MsgResult;

// Registering both enums as metatypes lets QTest::addColumn and QFETCH carry them as column types;
// the pressed button is carried as an int instead.
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgResult)

namespace {

// Waits for the message box to come up, notes what it shows and presses `button`.
struct BoxDriver {
    // Filled in only when the timer finds the box, so until then they hold empty strings and
    // NoIcon.
    QString title, text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    // Must be called before the blocking MessageBox call, because the ticks are handled by the
    // event loop the box runs. The driver must live until then, since the lambda keeps `this`.
    void pressWhenShown(QMessageBox::StandardButton button)
    {
        // The timer has no parent and deletes itself with deleteLater once a box is found; ticks
        // before that do nothing.
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            timer->stop();
            timer->deleteLater();
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // Mnemonic ampersands are dropped, so "&Yes" is stored as "Yes"; the tests here
            // compare only the number of buttons.
            for (QAbstractButton* b : box->buttons())
                buttons << b->text().remove('&');
            // If the box lacks the requested standard button, reject closes it anyway so the
            // waiting call still returns.
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->reject();
        });
        timer->start();
    }
};

} // namespace

class TestQtUi : public QObject {
    Q_OBJECT
private slots:
    // Each row holds the button set, the standard button to press as an int, the expected
    // MsgResult and how many buttons the box must show, e.g. 3 for YesNoCancel.
    void buttonSetsGiveTheirResults_data()
    {
        QTest::addColumn<MsgButtons>("set");
        QTest::addColumn<int>("press");
        QTest::addColumn<MsgResult>("result");
        QTest::addColumn<int>("buttonCount");
        QTest::newRow("OK") << MsgButtons::Ok << int(QMessageBox::Ok) << MsgResult::Ok << 1;
        QTest::newRow("OK/Cancel: OK") << MsgButtons::OkCancel << int(QMessageBox::Ok) << MsgResult::Ok << 2;
        QTest::newRow("OK/Cancel: Cancel")
            << MsgButtons::OkCancel << int(QMessageBox::Cancel) << MsgResult::Cancel << 2;
        QTest::newRow("Abort") << MsgButtons::AbortRetryIgnore << int(QMessageBox::Abort) << MsgResult::Abort << 3;
        QTest::newRow("Retry") << MsgButtons::AbortRetryIgnore << int(QMessageBox::Retry) << MsgResult::Retry << 3;
        QTest::newRow("Ignore") << MsgButtons::AbortRetryIgnore << int(QMessageBox::Ignore) << MsgResult::Ignore << 3;
        QTest::newRow("Yes/No: Yes") << MsgButtons::YesNo << int(QMessageBox::Yes) << MsgResult::Yes << 2;
        QTest::newRow("Yes/No: No") << MsgButtons::YesNo << int(QMessageBox::No) << MsgResult::No << 2;
        QTest::newRow("Yes/No/Cancel: Yes") << MsgButtons::YesNoCancel << int(QMessageBox::Yes) << MsgResult::Yes << 3;
        QTest::newRow("Yes/No/Cancel: No") << MsgButtons::YesNoCancel << int(QMessageBox::No) << MsgResult::No << 3;
        QTest::newRow("Yes/No/Cancel: Cancel")
            << MsgButtons::YesNoCancel << int(QMessageBox::Cancel) << MsgResult::Cancel << 3;
        QTest::newRow("Retry/Cancel: Retry")
            << MsgButtons::RetryCancel << int(QMessageBox::Retry) << MsgResult::Retry << 2;
        QTest::newRow("Retry/Cancel: Cancel")
            << MsgButtons::RetryCancel << int(QMessageBox::Cancel) << MsgResult::Cancel << 2;
    }
    void buttonSetsGiveTheirResults()
    {
        QFETCH(MsgButtons, set);
        QFETCH(int, press);
        QFETCH(MsgResult, result);
        QFETCH(int, buttonCount);
        // With no caption given, the box title is expected to be "Velquist", and MsgIcon::Warning
        // to appear as QMessageBox::Warning.
        QtUi ui;
        BoxDriver driver;
        driver.pressWhenShown(QMessageBox::StandardButton(press));
        QCOMPARE(ui.MessageBox("Tarnvale III not responding", set, MsgIcon::Warning), result);
        QCOMPARE(driver.buttons.size(), buttonCount);
        QCOMPARE(driver.title, QString("Velquist"));
        QCOMPARE(driver.icon, QMessageBox::Warning);
    }

    void captionAndTextAsGiven()
    {
        QtUi ui;
        BoxDriver driver;
        driver.pressWhenShown(QMessageBox::Ok);
        // Markup characters, an ampersand and quotes must come back unchanged as the box text; the
        // fourth argument becomes the title, and MsgIcon::Error shows as Critical.
        ui.MessageBox("Command Rejected - <Invalid> & \"bad\"", MsgButtons::Ok, MsgIcon::Error, "Tarnvale III");
        QCOMPARE(driver.title, QString("Tarnvale III"));
        QCOMPARE(driver.text, QString("Command Rejected - <Invalid> & \"bad\""));
        QCOMPARE(driver.icon, QMessageBox::Critical);
    }

    // A box closed without a button gives a result that depends on the set: Ok for Ok alone,
    // Cancel where the set has a Cancel, and otherwise Abort or No.
    void boxClosedWithoutAButton_data()
    {
        QTest::addColumn<MsgButtons>("set");
        QTest::addColumn<MsgResult>("result");
        QTest::newRow("OK") << MsgButtons::Ok << MsgResult::Ok;
        QTest::newRow("OK/Cancel") << MsgButtons::OkCancel << MsgResult::Cancel;
        QTest::newRow("Abort/Retry/Ignore") << MsgButtons::AbortRetryIgnore << MsgResult::Abort;
        QTest::newRow("Yes/No") << MsgButtons::YesNo << MsgResult::No;
        QTest::newRow("Yes/No/Cancel") << MsgButtons::YesNoCancel << MsgResult::Cancel;
        QTest::newRow("Retry/Cancel") << MsgButtons::RetryCancel << MsgResult::Cancel;
    }
    void boxClosedWithoutAButton()
    {
        QFETCH(MsgButtons, set);
        QFETCH(MsgResult, result);
        // ResultFor is called directly with -1 as the button code, and no box is shown.
        QCOMPARE(QtUi::ResultFor(-1, set), result);
    }

    // A command that starts gives its exit code, e.g. 7 from sh -c "exit 7", where the double
    // quotes keep "exit 7" as one argument. A program that can't be found, an empty line and a
    // line of blanks all give -1.
    void runCommandExitCodes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("success") << "true" << 0;
        QTest::newRow("failure") << "false" << 1;
        QTest::newRow("quoted argument") << "sh -c \"exit 7\"" << 7;
        QTest::newRow("no such program") << "/nonexistent/velquist-no-such-program --flag" << -1;
        QTest::newRow("empty line") << "" << -1;
        QTest::newRow("blanks only") << "   " << -1;
    }
    void runCommandExitCodes()
    {
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        QtUi ui;
        QCOMPARE(ui.RunCommand(command.toStdString()), exitCode);
    }

    void runCommandUsesNoShell_data()
    {
        QTest::addColumn<QString>("arguments"); // %1 is the folder
        // `created` must exist in the folder afterwards; `notCreated`, unless it is empty, must
        // not.
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("notCreated");
        // Split only at blanks, this gives touch the two arguments "<folder>/a;touch" and
        // "<folder>/b", so no file "a" appears.
        QTest::newRow("semicolon") << "%1/a;touch %1/b"
                                   << "a;touch"
                                   << "a";
        // This stays one argument, so touch makes a file named "c>d" and nothing is redirected to
        // "c".
        QTest::newRow("redirection") << "%1/c>d"
                                     << "c>d"
                                     << "c";
        // The variable isn't expanded, so a file literally named "$HOME" is made; nothing is
        // listed as not created.
        QTest::newRow("variable") << "%1/$HOME"
                                  << "$HOME"
                                  << "";
        // Both words land in the folder (a shell would make one file named "e").
        QTest::newRow("back quotes") << "%1/`echo %1/e`"
                                     << "e`"
                                     << "e";
        // The double quotes keep the blank inside one argument, giving one file "with blank" and
        // no file "with".
        QTest::newRow("quoted blank") << "\"%1/with blank\""
                                      << "with blank"
                                      << "with";
    }
    void runCommandUsesNoShell()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, created);
        QFETCH(QString, notCreated);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QtUi ui;
        // E.g. the redirection row runs "touch <folder>/c>d"; touch must exit with 0 for every
        // row.
        const QString command = "touch " + arguments.arg(dir.path());
        QCOMPARE(ui.RunCommand(command.toStdString()), 0);
        QVERIFY2(QFileInfo::exists(dir.filePath(created)), qPrintable(command));
        if (!notCreated.isEmpty())
            QVERIFY2(!QFileInfo::exists(dir.filePath(notCreated)), qPrintable(command));
    }

    // The override cursor is an application-wide stack, so each Begin/End here must push and pop
    // only its own entry.
    void waitCursorNests()
    {
        QApplication::setOverrideCursor(Qt::CrossCursor); // someone else's
        {
            // This QtUi is destroyed at the end of the block, and its wait cursor that is still
            // begun must go with it.
            QtUi ui;
            ui.BeginWaitCursor();
            {
                // A scoped WaitCursor on the same ui nests inside the outer Begin. When the guard
                // leaves, the wait cursor must stay, because the outer one is still on.
                velquist::WaitCursor inner(ui);
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            ui.EndWaitCursor();
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
            ui.EndWaitCursor(); // one too many: must not take the other cursor away
            QVERIFY(QApplication::overrideCursor());
            ui.BeginWaitCursor(); // left on: its owner's end takes it away
        }
        // Only the test's own cross cursor is left, and restoring it empties the stack.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
        QApplication::restoreOverrideCursor();
        QVERIFY(!QApplication::overrideCursor());
    }

    void statusText()
    {
        QStatusBar bar;
        // Given a QStatusBar, the text becomes the bar's current message; given a callable
        // instead, each text is passed to it.
        QtUi toBar(nullptr, &bar);
        toBar.SetStatusText("Reading Arm 1");
        QCOMPARE(bar.currentMessage(), QString("Reading Arm 1"));

        QStringList seen;
        QtUi toSink(nullptr, [&](const QString& text) { seen << text; });
        toSink.SetStatusText("Ready");
        QCOMPARE(seen, QStringList{"Ready"});
    }

    void fileFilters_data()
    {
        // Each extension in the pattern gains a lower-case copy after the originals unless it is
        // already lower case, e.g. "(*.TXT *.LOG)" becomes "(*.TXT *.LOG *.txt *.log)". A filter
        // with no pattern is kept as it is.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("shown");
        QTest::newRow("upper-case extension") << "Tarnvale III Files (*.T3X)"
                                              << "Tarnvale III Files (*.T3X *.t3x)";
        QTest::newRow("already lower case") << "Text Files (*.txt)"
                                            << "Text Files (*.txt)";
        QTest::newRow("several") << "Logs (*.TXT *.LOG)"
                                 << "Logs (*.TXT *.LOG *.txt *.log)";
        QTest::newRow("no pattern") << "All Files"
                                    << "All Files";
    }
    void fileFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, shown);
        QCOMPARE(QtUi::FileFilter(filter.toStdString()), shown);
    }

    // The list of configurations a transfer may go to: the line picked, or nothing on Cancel.
    void chooseFromList_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("row");
        QTest::newRow("second line") << true << 1;
        QTest::newRow("cancelled") << false << 0;
    }
    void chooseFromList()
    {
        QFETCH(bool, accept);
        QFETCH(int, row);
        QtUi ui;
        QString title;
        // The single shot fires inside the modal loop of ChooseFromList, picks the row and then
        // accepts or rejects, so the call below can return.
        QTimer::singleShot(10, [&] {
            auto* dlg = qobject_cast<CStringArrayDialog*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            title = dlg->windowTitle();
            dlg->list()->setCurrentRow(row);
            accept ? dlg->accept() : dlg->reject();
        });
        // The result is the picked row's index into the given list, or empty when the dialog is
        // rejected; the first argument becomes the title.
        const auto chosen = ui.ChooseFromList("Select an Entry from the List", {"SITE.T3X", "BAY2.T3X"});
        QCOMPARE(title, QString("Select an Entry from the List"));
        if (accept)
            QCOMPARE(chosen, std::optional<std::size_t>(std::size_t(row)));
        else
            QVERIFY(!chosen);
    }

    void coreTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("Transfer Complete!") << "Transfer Complete!";
        // The literal is split so that \xA9 doesn't swallow the hex digit b that follows; the same
        // holds for \xE9 below.
        QTest::newRow("UTF-8") << QByteArray("D\xC3\xA9"
                                             "bit")
                               << QString::fromUtf8("Débit");
        // A lone \xE9 isn't valid UTF-8, and these bytes are expected to decode as Latin-1 to the
        // same text.
        QTest::newRow("Latin-1 bytes") << QByteArray("D\xE9"
                                                     "bit")
                                       << QString::fromUtf8("Débit");
    }
    void coreTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(QtUi::FromCoreText(std::string_view(bytes.constData(), std::size_t(bytes.size()))), text);
    }
};

// QTEST_MAIN creates the QApplication the widgets need; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestQtUi)
#include "tst_qtui.moc"
