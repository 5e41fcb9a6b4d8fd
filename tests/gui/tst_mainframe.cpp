#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CEditBar.h"
#include "app/HelpWindow.h"
#include "app/WindowPlacement.h"
#include "comm/PortRegistry.h"
#include "model/DataItemCatalogue.h"
#include "platform/ProfileFile.h"
#include "retrieval/DownloadErrorLog.h"

#include "DocumentFixture.h"
#include "ScriptedUi.h"
#include "TempDir.h"

#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace velquist;

namespace {

// The services of a main window over a settings file in a fresh folder.
struct Services {
    test::TempDir dir;
    test::ScriptedUi ui;
    ProfileFile settings{dir / "VQ3X.INI"};
    PortRegistry ports{ui, settings};
    DataItemCatalogue catalogue;
    DownloadErrorLog log;
    AppServices services{settings, ports, catalogue, log, ui};
};

} // namespace

class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void aboutShowsProgramRevision()
    {
        CAboutDlg dlg;
        QCOMPARE(dlg.revisionLabelText(), QString("Revision 10.26"));
    }

    void menusOfTheWholeProgram()
    {
        Services s;
        CMainFrame frame(s.services);
        QStringList menus;
        for (QAction* a : frame.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, QStringList({"&File", "&Edit", "&View", "&Options", "&Window", "&Help"}));
        QCOMPARE(frame.mainBar()->windowTitle(), QString("Standard"));
        QCOMPARE(frame.editBar()->windowTitle(), QString("Edit"));
        QCOMPARE(frame.connectionStateText(), QString("   "));
        QCOMPARE(frame.property(HelpWindow::kContextProperty).toInt(), 100);
    }

    void placementWithNineNumbersIsIgnored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("used");
        QTest::newRow("ten numbers") << "0,1,-1,-1,-1,-1,10,20,810,620" << true;
        QTest::newRow("nine numbers") << "0,1,-1,-1,-1,-1,10,20,810" << false;
        QTest::newRow("not numbers") << "0,1,a,-1,-1,-1,10,20,810,620" << false;
    }
    void placementWithNineNumbersIsIgnored()
    {
        QFETCH(QString, stored);
        QFETCH(bool, used);
        QCOMPARE(WindowPlacement::Parse(stored).has_value(), used);
    }

    void maximisedStateIsStoredAsTwoAndRestored()
    {
        Services s;
        {
            CMainFrame frame(s.services);
            frame.RestorePlacement();
            frame.showMaximized();
            QVERIFY(frame.close());
        }
        const auto stored = QString::fromStdString(s.settings.GetString("Settings", "WindowPos", ""));
        QVERIFY2(stored.startsWith("2,3,"), qPrintable(stored));
        CMainFrame again(s.services);
        again.RestorePlacement();
        QVERIFY(again.windowState() & Qt::WindowMaximized);
        again.close();
    }

    void toolTipsOffOnBothBars()
    {
        Services s;
        CMainFrame frame(s.services);
        frame.show();
        frame.SetToolTipsShown(false);
        for (QToolBar* bar : {frame.mainBar(), static_cast<QToolBar*>(frame.editBar())}) {
            auto* button = bar->findChild<QToolButton*>();
            QVERIFY(button);
            QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
            QVERIFY2(frame.eventFilter(button, &tip), "the tooltip is swallowed");
        }
        frame.close();
        QCOMPARE(s.settings.GetInt("General", "ToolTips", 1), 0);
    }

    void errorLogWindowOpensOnTheFirstEntryAndOnceOnly()
    {
        Services s;
        CMainFrame frame(s.services);
        frame.show();
        test::DocumentFixture f;
        auto doc = f.NewDocument();
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 0);
        s.log.AddEntry(doc.get(), "Unable to read Config 002 Code 2  : Program Code Not Used", nullptr);
        s.log.AddEntry(doc.get(), "Unable to read Config 003 Code 3  : Program Code Not Used", nullptr);
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
        auto* view = frame.mdiArea()->subWindowList().front()->widget();
        QVERIFY(view->windowTitle().startsWith("Download Error Log - "));

        // Closed, the next entry opens a fresh window.
        frame.mdiArea()->subWindowList().front()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 0);
        s.log.AddEntry(doc.get(), "Unable to read Config 004 Code 4  : Program Code Not Used", nullptr);
        QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
    }

    void chooserLineForm()
    {
        test::DocumentFixture f;
        auto doc = f.NewDocument();
        doc->SetTitle("NORTHRACK-BAY4.T3X");
        doc->SetPort(2);
        doc->SetArmAddress(0, 7);
        QCOMPARE(CMainFrame::ChooserLine(*doc), QString("NORTHRACK-BA \t\t(Com2,  Address 7)"));
    }
};

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
