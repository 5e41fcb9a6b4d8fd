/*
 * Tests the nonresettable totals view. When shown, it reads the totals, fills the product, recipe
 * and additive trees, sizes its value columns for ten-digit totals and prints to three PDF pages.
 * The fixture's values describe the configuration, and its answer function decides each reply the
 * view receives, so the read depends only on this test.
 */
#include "retrieval/CTotalsView.h"

#include "GuiServices.h"
#include "TempDir.h"
#include "TransferFixture.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

class TestTotalsView : public QObject {
    Q_OBJECT
private slots:
    void readsOnceShownAndPrintsThreePages()
    {
        velquist::test::TransferFixture t;
        t.values.insert({{"CF 001", "1"},
                         {"CF 002", "0"},
                         {"CF 020", "1"},
                         {"1 P1 101", "ULSD"},
                         {"01 001", "1"},
                         {"01 002", "Diesel"}});
        // VT requests answer 0000012.5 for A01 and 0001234.0 otherwise. A nine-character PV
        // request ending in 001 whose fourth character is not C goes to the fixture when its key
        // exists, else it gets " 0". For example, "PV 01 001" has key "01 001", which is present.
        // Every other request goes to the fixture's Answer.
        t.controller->answer = [&t](int address, const std::string& text) -> std::optional<std::string> {
            if (text.rfind("VT ", 0) == 0)
                return text == "VT A01" ? text + " 0000012.5" : text + " 0001234.0";
            if (text.size() == 9 && text.rfind("PV ", 0) == 0 && text.substr(6) == "001" && text[3] != 'C')
                return t.values.count(text.substr(3)) ? t.Answer(address, text) : text + " 0";
            return t.Answer(address, text);
        };
        // Port 1 is opened before the view exists, so the read triggered by show has a port to
        // use.
        t.ports.OpenPort(1, false, nullptr);
        velquist::test::GuiServices g(t);
        CTotalsView view(*t.doc, g.services);
        QCOMPARE(view.windowTitle(), QString("SITE.T3X - Nonresettable Totals"));
        QCOMPARE(view.productList()->headerItem()->text(5), QString("Mass"));
        QCOMPARE(view.additiveList()->headerItem()->text(1), QString("Volume"));
        view.show();
        // Reading starts once the view is shown, so QTRY_COMPARE polls until the status line
        // reports success.
        QTRY_COMPARE(view.statusLine()->text(), QString("Values read successfully"));
        QVERIFY(!view.Reading());

        QTreeWidget* products = view.productList();
        QCOMPARE(products->topLevelItemCount(), 2);
        QCOMPARE(products->topLevelItem(0)->text(0), QString("Arm 1 - "));
        QCOMPARE(products->topLevelItem(1)->text(0), QString(" ULSD"));
        QCOMPARE(products->topLevelItem(1)->text(5), QString(" 0001234.0"));
        QCOMPARE(products->topLevelItem(1)->textAlignment(5) & Qt::AlignRight, int(Qt::AlignRight));
        QCOMPARE(view.recipeList()->topLevelItemCount(), 1);
        QCOMPARE(view.recipeList()->topLevelItem(0)->text(0), QString(" Diesel"));
        QCOMPARE(view.additiveList()->topLevelItem(0)->text(1), QString("0000012.5"));
        // The value columns hold a ten-digit total without cutting it.
        const QFontMetrics fm(products->font());
        // The value column must be wider than a ten-digit total drawn in the list's font.
        QVERIFY(products->columnWidth(1) > fm.horizontalAdvance(" 0001234567.0"));
        QVERIFY(view.CanRun(Command::FilePrint));
        QVERIFY(view.printButton()->isEnabled());

        velquist::test::TempDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = QString::fromStdString((dir / "totals.pdf").string());
        printer.setOutputFileName(pdf);
        QVERIFY(view.PrintTo(printer, false));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString bytes = QString::fromLatin1(file.readAll());
        // Counts page objects. "/Type /Page" followed by anything but "s" leaves out the "/Pages"
        // tree node.
        QCOMPARE(bytes.count(QRegularExpression("/Type\\s*/Page[^s]")), 3);
    }
};

QTEST_MAIN(TestTotalsView)
#include "tst_totalsview.moc"
