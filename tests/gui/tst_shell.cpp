// The main window's shell services: files dropped on it, the command line's print request,
// the help menu's web command and the lock-key panes.
#include "app/CMainFrame.h"
#include "app/FileDropHandler.h"
#include "app/HelpWindow.h"
#include "app/LockKeyPanes.h"
#include "app/PrintRun.h"
#include "app/WebSite.h"
#include "document/CTarn3Doc.h"
#include "platform/ProfileFile.h"

#include "GuiServices.h"
#include "TransferFixture.h"

#include <QDesktopServices>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinterInfo>
#include <QProcess>
#include <QStatusBar>
#include <QUrl>
#include <QtTest>

#include <filesystem>

using namespace velquist;

namespace {

// Converts a std::filesystem path to QString through its std::string form. The tests use it
// wherever a Qt call or an expected message needs a path.
QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// A configuration saved as SITE.T3X and a main window.
struct ShellEnv {
    // This is declared first because members are built in declaration order, and gui below is
    // constructed from it. It supplies the temporary folder, the document, the values and the
    // recorded user messages.
    test::TransferFixture t;
    // Built from t, so it must stay declared after t.
    test::GuiServices gui{t};
    // Sits inside the fixture's temporary folder. The print tests expect SITE.pdf to be written
    // beside it.
    std::filesystem::path file = t.dir / "SITE.T3X";
    // Declared last, so it is destroyed first, before the services it was given. It is created
    // only in the constructor body, once the file exists.
    std::unique_ptr<CMainFrame> frame;

    ShellEnv()
    {
        // Set before SaveFile, so the saved file carries this value.
        t.values["CF 001"] = "1";
        std::string error;
        // A failed save ends the whole run with qFatal, because every test here relies on the
        // file.
        if (!t.doc->SaveFile(file, error))
            qFatal("cannot write the fixture file: %s", error.c_str());
        // Sized and shown so that the centre point Drop aims at lies inside a visible window.
        frame = std::make_unique<CMainFrame>(gui.services);
        frame->resize(900, 600);
        frame->show();
        // A window that is not exposed only gives a warning; the tests go on and fail at their own
        // checks if it matters.
        if (!QTest::qWaitForWindowExposed(frame.get()))
            qWarning("the main window was not exposed");
    }

    // Each opened document adds one MDI subwindow, so this count tells how many files actually
    // opened.
    qsizetype Windows() const { return frame->mdiArea()->subWindowList().size(); }

    // Drags the files over the middle of the main window and drops them there; whether the
    // window took the drag.
    bool Drop(const QStringList& files)
    {
        QMimeData data;
        QList<QUrl> urls;
        // Local-file URLs are the form a desktop drag of files carries.
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        const QPointF at(frame->width() / 2.0, frame->height() / 2.0);
        // The enter event goes first; if the window refuses it no drop is sent, as with a real
        // drag.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame.get(), &drop);
        QCoreApplication::processEvents(); // the files open once the drop has ended
        // Reports only whether the drop event was accepted. Whether files opened is checked
        // through Windows and the messages.
        return drop.isAccepted();
    }
};

// Finds a Help menu command by its text with the mnemonic ampersands removed, e.g. "&Index"
// matches "Index". The menu itself must be titled exactly "&Help". Returns nullptr when either is
// missing, and the callers check for that.
QAction* helpAction(CMainFrame& frame, const QString& text)
{
    for (QAction* menu : frame.menuBar()->actions())
        if (menu->text() == "&Help")
            for (QAction* a : menu->menu()->actions())
                if (a->text().remove('&') == text)
                    return a;
    return nullptr;
}

// Takes the addresses the desktop would hand to a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Registers this object for http, https and file, so QDesktopServices::openUrl calls the open
    // slot instead of a browser. The handler is found by the slot name "open", so the slot must
    // keep that name.
    UrlRecorder()
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Unregisters the same three schemes, so later tests get the default handling back.
    ~UrlRecorder() override
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // Every address handed over, in order of opening.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    // One dropped configuration gives exactly one window, which becomes the active document, and
    // no message is shown.
    void droppedConfigurationOpens()
    {
        ShellEnv e;
        QVERIFY(e.Drop({q(e.file)}));
        QCOMPARE(e.Windows(), 1);
        QCOMPARE(e.frame->ActiveDocument()->PathName(), e.file);
        QVERIFY(e.t.ui.messages.empty());
    }

    void droppedUnknownFileIsRefusedAndTheRestOpens()
    {
        ShellEnv e;
        // A byte copy of the valid file, so only its name sets it apart from SITE.T3X.
        const auto other = e.t.dir / "NOTES.TXT";
        std::filesystem::copy_file(e.file, other);
        // The unknown file is listed first, so its refusal must not stop the file after it.
        QVERIFY(e.Drop({q(other), q(e.file)}));
        // The refusal names the file; the configuration beside it still opens, alone.
        QCOMPARE(e.t.ui.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(e.t.ui.messages.front()),
                 "Velquist cannot open this kind of file:\n" + q(other));
        QCOMPARE(e.Windows(), 1);
        QCOMPARE(e.frame->ActiveDocument()->PathName(), e.file);
    }

    // --- The command line's print request ----------------------------------------------------

    void printWithoutPrinterWritesThePdfBesideTheDocument()
    {
        ShellEnv e;
        // PrintRun is called directly rather than through the window, which is why no window may
        // be open afterwards.
        const PrintRun::Result result = PrintRun::Print(e.gui.services, e.frame->templates(), q(e.file), {});
        // The PDF keeps the document's stem, takes the .pdf suffix and lands in the same folder.
        const QString pdf = q(e.t.dir / "SITE.pdf");
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.message, "No printer is set up: SITE.T3X was printed to " + pdf);
        QFile out(pdf);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // Every PDF file begins with "%PDF-", so this checks that a PDF was written and not merely
        // some file.
        QVERIFY(out.read(5) == "%PDF-");
        QVERIFY(e.t.ui.messages.empty()); // nothing was asked
        QCOMPARE(e.Windows(), 0);
    }

    // Each row gives a file name, the bytes to write and the expected start of the failure
    // message.
    void printFailuresNameTheReasonAndWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown kind") << "NOTES.TXT" << QByteArray("text") << "Velquist cannot open this kind of file";
        // An empty reason matches any message, because every string starts with the empty string.
        QTest::newRow("damaged file") << "BAD.T3X" << QByteArray("\x37\x77\0\0", 4) << "";
        // Empty content means the file is never written, which is what makes this row the missing
        // file.
        QTest::newRow("missing file") << "GONE.T3X" << QByteArray() << "";
    }

    void printFailuresNameTheReasonAndWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        ShellEnv e;
        const QString file = q(e.t.dir / name.toStdString());
        // Skipped for the missing-file row, so that path does not exist when Print runs.
        if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const PrintRun::Result result = PrintRun::Print(e.gui.services, e.frame->templates(), file, {});
        QVERIFY(!result.ok);
        QVERIFY(!result.message.isEmpty());
        QVERIFY2(result.message.startsWith(reason), qPrintable(result.message));
        // For every row, nothing may exist at the PDF path PrintRun derives for the file.
        QVERIFY(!QFile::exists(PrintRun::PdfPathFor(file)));
    }

    // The program itself: prints and ends without a window, or ends with the reason and a
    // failure status.
    void printRequestOfTheProgram()
    {
        ShellEnv e;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Offscreen lets the launched program run without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The settings and definitions folders point at the fixture's folder, so the program reads
        // this test's files.
        env.insert("VELQUIST_CONFIG_DIR", q(e.t.dir.path()));
        env.insert("VELQUIST_DEFS_DIR", q(e.t.dir.path()));
        QProcess run;
        run.setProcessEnvironment(env);
        // GONE.T3X never exists, so this short-option request must fail.
        run.start(VELQUIST_GUI_PATH, {"-p", q(e.t.dir / "GONE.T3X")});
        QVERIFY(run.waitForFinished(20000));
        // A normal exit with a nonzero code and text on stderr means the program reported the
        // failure itself rather than crashing.
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QVERIFY(run.exitCode() != 0);
        QVERIFY(!run.readAllStandardError().trimmed().isEmpty());

        // The skip comes after the failing case, so that part still runs on machines with a
        // printer.
        if (!QPrinterInfo::defaultPrinterName().isEmpty())
            QSKIP("a printer is set up here: the print request would use it");
        // Reuses the same QProcess, which keeps the environment set above.
        run.start(VELQUIST_GUI_PATH, {"--print", q(e.file)});
        QVERIFY(run.waitForFinished(20000));
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(run.readAllStandardOutput().startsWith("No printer is set up: SITE.T3X was printed to"));
        QVERIFY(QFile::exists(q(e.t.dir / "SITE.pdf")));
    }

    // --- Help menu -------------------------------------------------------------------------

    void helpIndexOpensAtTheIndex()
    {
        ShellEnv e;
        int asked = 0;
        // Replacing showHelp records the context instead of opening help. asked stays 0 if the
        // action never calls it.
        e.gui.services.showHelp = [&](int context) { asked = context; };
        QAction* index = helpAction(*e.frame, "Index");
        QVERIFY(index);
        index->trigger();
        QCOMPARE(asked, HelpWindow::kIndexContext);
        // The program's help has the topic.
        HelpWindow::ShowContext(e.frame.get(), asked);
        QVERIFY(HelpWindow::Current());
        QCOMPARE(HelpWindow::Current()->currentAnchor(), QString("index"));
        // The anchor must also exist in the help page resource itself.
        QFile page(":/help/help.html");
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("<a name=\"index\"></a>"));
        HelpWindow::Current()->close();
    }

    void webCommandOpensTheAddressOfTheSettings_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("opened");
        // An empty setting is never written, so this row expects the built-in default address.
        QTest::newRow("default") << "" << WebSite::kDefaultAddress;
        QTest::newRow("site's own") << "https://intranet.site.test/velquist/"
                                    << "https://intranet.site.test/velquist/";
        QTest::newRow("plain http") << "http://10.1.2.3/help"
                                    << "http://10.1.2.3/help";
        // A file: address must be refused and nothing opened.
        QTest::newRow("not a web page") << "file:///usr/bin/xterm"
                                        << "";
    }

    void webCommandOpensTheAddressOfTheSettings()
    {
        QFETCH(QString, setting);
        QFETCH(QString, opened);
        ShellEnv e;
        // Only non-empty settings are written, so the default row runs with no WebSite key at all.
        if (!setting.isEmpty())
            e.gui.settings.WriteString("General", "WebSite", setting.toStdString());
        // Also handles file:, so a refused address that still got opened would show up in opened.
        UrlRecorder browser;
        QAction* web = helpAction(*e.frame, "Velquist on the Web");
        QVERIFY(web);
        web->trigger();
        if (opened.isEmpty()) {
            QVERIFY(browser.opened.isEmpty());
            // The refusal quotes the setting exactly as it was written.
            QCOMPARE(QString::fromStdString(e.t.ui.messages.back()),
                     "The web address in the settings is not a web page:\n" + setting);
        } else {
            QCOMPARE(browser.opened, QList<QUrl>({QUrl(opened)}));
            QVERIFY(e.t.ui.messages.empty());
        }
    }

    // --- Lock-key panes --------------------------------------------------------------------

    void lockPanesHiddenWhereNothingTellsTheStates()
    {
        ShellEnv e;
        // The panes are looked up by object name inside the status bar.
        auto* caps = e.frame->statusBar()->findChild<QLabel*>("CapsLockPane");
        auto* num = e.frame->statusBar()->findChild<QLabel*>("NumLockPane");
        QVERIFY(caps && num);
        // Offscreen nothing tells the states: the panes are hidden, never guessed.
        auto* panes = e.frame->statusBar()->findChild<LockKeyPanes*>();
        QVERIFY(panes);
        QCOMPARE(panes->source(), LockKeyPanes::Source::None);
        QVERIFY(caps->isHidden() && num->isHidden());
    }

    void lockPanesFromKeyEvents()
    {
        // A bare status bar with a child field, built without a main window, so the key source can
        // be chosen explicitly.
        QStatusBar bar;
        QLineEdit field(&bar);
        LockKeyPanes panes(&bar, LockKeyPanes::Source::KeyEvents);
        bar.show();
        QVERIFY(panes.capsPane()->isHidden()); // nothing known before the first key
        // Pairs a native modifier value with the pane texts expected after a key carrying it. A
        // lock that is off shows empty text.
        const struct {
            quint32 modifiers;
            QString caps, num;
        } cases[] = {{0x02, "CAP", ""}, {0x10, "", "NUM"}, {0x12 | 0x01, "CAP", "NUM"}, {0x00, "", ""}};
        for (const auto& c : cases) {
            // Only the native modifiers change from case to case; the key, scan code and text stay
            // the same.
            QKeyEvent key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 'a', c.modifiers, "a");
            QCoreApplication::sendEvent(&field, &key);
            // After the first key the caps pane stays shown, even in the last case where both
            // texts are empty.
            QVERIFY(!panes.capsPane()->isHidden());
            QCOMPARE(panes.capsPane()->text(), c.caps);
            QCOMPARE(panes.numPane()->text(), c.num);
        }
        // Inactive, the locks may change in another program: the panes hide until a key.
        QEvent inactive(QEvent::ApplicationDeactivate);
        // The deactivation is sent to the application object, not to the widgets.
        QCoreApplication::sendEvent(qApp, &inactive);
        QVERIFY(panes.capsPane()->isHidden() && panes.numPane()->isHidden());
    }

    void dragWithoutFilesIsNotTaken()
    {
        ShellEnv e;
        QMimeData data;
        data.setText("CF 001");
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts unaccepted, so any acceptance after sending can only come from the window.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(e.frame.get(), &enter);
        QVERIFY(!enter.isAccepted());
        // Text-only data opens no window.
        QCOMPARE(e.Windows(), 0);
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot as a test.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
