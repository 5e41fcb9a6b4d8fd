#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"

#include <QLabel>
#include <QMenuBar>
#include <QtTest>

class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void aboutShowsProgramRevision()
    {
        CAboutDlg dlg;
        QCOMPARE(dlg.revisionLabelText(), QString("Revision 10.26"));
    }

    void mainWindowOpensAndClosesCleanly()
    {
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QStringList menus;
        for (QAction* a : frame.menuBar()->actions())
            menus << a->text();
        QVERIFY(menus.contains("&Help"));
        QVERIFY(frame.close());
    }
};

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
