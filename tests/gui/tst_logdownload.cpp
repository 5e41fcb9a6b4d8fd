// The log downloads of the Device menu: greyed until a configuration window is active, then
// the event log read through the save dialog's file and handed to the desktop.
#include "app/CMainFrame.h"
#include "document/CTarn3Doc.h"
#include "platform/FileIo.h"

#include "../core/retrieval/LogRecords.h"
#include "GuiServices.h"
#include "TransferFixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace velquist;

class TestLogDownload : public QObject {
    Q_OBJECT

private slots:
    // Before a file is open the event-log action is greyed. Once the saved configuration is open,
    // triggering it writes the records to the path the fake save dialog returns, hands that path
    // to the desktop opener and shows no message.
    void deviceMenuReadsTheEventLogOfTheActiveConfiguration()
    {
        test::TransferFixture t;
        t.doc->SetProtocol(CTarn3Doc::Minicomputer);
        // The fake controller echoes the first five request bytes and adds two zero bytes. For
        // type byte 3 it then adds a four-byte value ending in 101 when byte 6 is 1, else 100. For
        // type 2 it adds an event record whose text is EVENT followed by the number in byte 8.
        t.controller->binaryAnswer = [](int, const std::vector<std::uint8_t>& r) {
            std::vector<std::uint8_t> reply(r.begin(), r.begin() + 5);
            reply.insert(reply.end(), {0, 0});
            std::vector<std::uint8_t> data;
            if (r[4] == 3)
                data = {0, 0, 0, std::uint8_t(r[6] == 1 ? 101 : 100)};
            else if (r[4] == 2)
                data = test::EventData("EVENT " + std::to_string(r[8]), 7);
            reply.insert(reply.end(), data.begin(), data.end());
            return std::optional(reply);
        };
        const auto file = t.dir / "SITE.T3X";
        std::string error;
        QVERIFY(t.doc->SaveFile(file, error));

        test::GuiServices gui{t};
        CMainFrame frame(gui.services);
        frame.show();
        QMenu* device = frame.menuBar()->findChild<QMenu*>("DeviceMenu");
        QVERIFY(device);
        auto* events = frame.findChild<QAction*>("ReadEventLogAction");
        QVERIFY(events && device->actions().contains(events));
        QVERIFY(frame.findChild<QAction*>("ReadTransactionLogAction"));
        QVERIFY(frame.findChild<QAction*>("ReadAuditLogAction"));
        QVERIFY(!events->isEnabled());

        QVERIFY(frame.OpenFile(QString::fromStdString(file.string())));
        QVERIFY(events->isEnabled());
        const auto out = t.dir / "events.txt";
        t.ui.files = {out};
        events->trigger();
        const auto written = FileIo::ReadAll(out);
        QVERIFY(written);
        // Each line is one record, with 101 first, matching the values the fake sends back.
        QCOMPARE(std::string(written->begin(), written->end()),
                 std::string("101,7,12/13/2026,14:05:09,EVENT 101\n100,7,12/13/2026,14:05:09,EVENT 100\n"));
        QCOMPARE(t.ui.opened, std::vector<std::filesystem::path>{out});
        QVERIFY(t.ui.messages.empty());

        frame.mdiArea()->closeAllSubWindows();
        // Closing the sub-windows greys the action again once events are processed, hence QTRY.
        QTRY_VERIFY(!events->isEnabled());
    }
};

QTEST_MAIN(TestLogDownload)
#include "tst_logdownload.moc"
