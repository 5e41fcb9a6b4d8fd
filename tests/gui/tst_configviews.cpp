/*
 * Drives the configuration frame's directory tree and code list through their widgets: the tree's
 * shape for an arm layout, selection, copy and paste and drag and drop of records between
 * sections, arms and documents, column sizing and stored widths, Find, the edit dialogs offline
 * and online, transfers with a controller, and printing. OfflineEnv writes definition files into a
 * fixture folder, opens a document on them and builds the CSplitterFrame only when Frame() is
 * called, so each test sets its Config codes first. TransferFixture stands in for a controller in
 * the online tests. shape, texts and drag turn widget state into values the tests compare, and
 * init clears the clipboard before every test.
 */
#include "app/AppServices.h"
#include "app/CFindDialog.h"
#include "app/CSearchBox.h"
#include "app/CProgressWnd.h"
#include "app/DisplayFonts.h"
#include "comm/PortRegistry.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "model/DataItemCatalogue.h"
#include "platform/FileIo.h"
#include "platform/ProfileFile.h"
#include "retrieval/DownloadErrorLog.h"
#include "views/CAlarmBitmapDlg.h"
#include "views/CDirectoryView.h"
#include "views/CParamEditDlg.h"
#include "views/CParamListView.h"
#include "views/CSplitterFrame.h"
#include "views/ListingPrinter.h"
#include "views/TreeImages.h"
#include "views/ValueMimeData.h"

#include "DocumentFixture.h"
#include "GuiServices.h"
#include "TransferFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QProcess>
#include <QSplitter>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace velquist;

namespace {

// An offline document whose definitions have codes in two sections of the meter directory and
// two in the product directory, with the services and a frame around it.
struct OfflineEnv {
    // Declared first so the members after it can use its folder and UI stub in their initializers.
    test::DocumentFixture f;
    PortRegistry ports{f.ui, ProfileFile(f.dir / "VQ3X.INI")};
    DownloadErrorLog log;
    test::GuiServices gui{f.dir.path(), f.ui, ports, log};
    ProfileFile& settings = gui.settings;
    AppServices& services = gui.services;
    std::unique_ptr<CTarn3Doc> doc;
    std::unique_ptr<CSplitterFrame> frame;

    // The definitions must be on disk before NewDocument, since the document reads them when it is
    // created; codes that are not written here do not exist in these tests.
    OfflineEnv()
    {
        using test::Definition;
        auto write = [this](const char* name, const std::vector<CParam>& records) {
            FileIo::WriteAtomically(CDirectory::DefinitionFile(f.dir.path(), name), test::DefinitionFile(records));
        };
        write("System", {Definition(101, 0, "%s", 0, 0, 0, 8), Definition(111, 1), Definition(156), Definition(605)});
        write("Meter", {Definition(201), Definition(202), Definition(301), Definition(302)});
        write("Product", {Definition(101, 0, "%s", 0, 0, 0, 16), Definition(102)});
        doc = f.NewDocument();
        // The path decides the window title (SITE.T3X), the print heading and the default PDF path
        // beside it (/data/site/SITE.pdf).
        doc->SetPathName("/data/site/SITE.T3X");
        CParamListView::ResetLastShown();
    }
    // Builds the frame once the configuration values are in place.
    CSplitterFrame& Frame()
    {
        // Replaces any earlier frame; tests that want a fresh frame on the same document reset the
        // old one first.
        frame = std::make_unique<CSplitterFrame>(*doc, services);
        return *frame;
    }
    void SetConfig(int code, int n) { doc->SetParamNumber(CDirectory::Config, code, 0, n); }
    // Arm 1 a blender with two meters and three products; arm 2 with `arm2Meters` meters.
    void TwoArms(int arm2Meters)
    {
        // Config 1 = 2 arms; Config 5 is arm 2's meter count, and Config 4 is 2 when that count is
        // above one and 0 otherwise, so TwoArms(1) gives arm 2 a single meter.
        SetConfig(1, 2);
        SetConfig(2, 5);
        SetConfig(3, 3);
        SetConfig(14, 1);
        SetConfig(4, arm2Meters > 1 ? 2 : 0);
        SetConfig(5, arm2Meters);
    }
    // instance defaults to 0; nullptr when the layout has no such directory, which the callers do
    // not check.
    CDirectory* Dir(int type, int instance = 0) const
    {
        for (const auto& d : doc->Directories())
            if (d->Type() == type && d->InstanceIndex() == instance)
                return d.get();
        return nullptr;
    }
    CDirectoryView& Tree() const { return *frame->directoryView(); }
    CParamListView& List() const { return *frame->listView(); }
    // The tree item of a directory (or one of its sections) under an arm.
    QTreeWidgetItem* Item(int type, int instance, int arm, int section = -1) const
    {
        // A negative section asks for the directory's own item; otherwise the item of that section
        // under the given arm.
        CDirectory* dir = Dir(type, instance);
        return Tree().FindItem(dir, section < 0 ? nullptr : dir->Section(section), arm);
    }
    void Select(QTreeWidgetItem* item) const { Tree().setCurrentItem(item); }
};

// "Label(child, child ...)" of directory items, sections left out.
QString shape(QTreeWidgetItem* parent, const QTreeWidget& tree)
{
    QStringList parts;
    // A null parent stands for the tree's top level.
    const int n = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* item = parent ? parent->child(i) : tree.topLevelItem(i);
        // Section items are skipped, so the string shows only directories, for example "Arm
        // 2(Meter(Product))".
        if (static_cast<const CDirectoryView&>(tree).ItemOf(item).section)
            continue;
        const QString inner = shape(item, tree);
        parts << item->text(0) + (inner.isEmpty() ? QString() : "(" + inner + ")");
    }
    return parts.join(", ");
}

// Flattens every page into one list of line texts, so a test can compare the first lines without
// caring where pages break.
QStringList texts(const std::vector<ParameterListing::Page>& pages)
{
    QStringList out;
    for (const auto& page : pages)
        for (const auto& line : page)
            out << QString::fromStdString(line.text);
    return out;
}

// Leave ends with a drag-leave, Drop drops and then leaves, and Stay leaves the drag hanging over
// the item so the hover timer can be checked.
enum class DragEnd { Leave, Drop, Stay };
struct DragResult {
    bool copies = false; // the move (or the drop) was answered with copy
    QTreeWidgetItem* highlighted = nullptr; // the drop target while over the item
};

// The leave event goes to the viewport, where item views take drag events; it clears the drop
// target and stops the hover timer, as the drag tests check.
void leaveDrag(CDirectoryView& tree)
{
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(tree.viewport(), &leave);
}

// Drags `data` from elsewhere over an item of the tree (enter, move), then drops it there,
// leaves, or stays over it.
DragResult drag(CDirectoryView& tree, QTreeWidgetItem* item, const QMimeData* data, DragEnd end)
{
    // Drag events need a shown tree with laid-out item rectangles; if the window is never exposed
    // an empty result is returned.
    if (!tree.isVisible()) {
        tree.window()->resize(500, 700);
        tree.window()->show();
        if (!QTest::qWaitForWindowExposed(tree.window()))
            return {};
    }
    // Scrolled into view so the item's rectangle is on screen; its centre is used for every event
    // of the drag.
    tree.scrollToItem(item);
    const QPoint pos = tree.visualItemRect(item).center();
    DragResult result;
    QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &enter);
    // A refused enter leaves copies false and highlighted null, since no move follows.
    if (!enter.isAccepted())
        return result;
    QDragMoveEvent move(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &move);
    // copies first holds the move's answer and is overwritten by the drop's answer when the drag
    // ends in a drop.
    result.copies = move.isAccepted() && move.dropAction() == Qt::CopyAction;
    // Read before any leave event, because the leave clears the drop target.
    result.highlighted = tree.dropTarget();
    if (end == DragEnd::Drop) {
        QDropEvent drop(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &drop);
        result.copies = drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }
    if (end != DragEnd::Stay)
        leaveDrag(tree);
    return result;
}

} // namespace

class TestConfigViews : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test slot, so no earlier copy can enable Paste.
    void init() { QGuiApplication::clipboard()->clear(); }

    // --- Tree -------------------------------------------------------------------------------

    void treeOfTwoArmBlender()
    {
        // TwoArms(1): arm 1 has two meters with products 1 under meter 1 and 2, 3 under meter 2;
        // arm 2 has one meter.
        OfflineEnv e;
        e.TwoArms(1);
        CSplitterFrame& frame = e.Frame();
        // Meters and products carry numbers only where there is more than one, so arm 2 reads
        // "Meter(Product)".
        QCOMPARE(shape(nullptr, e.Tree()), QString("Config, System, Arm 1(Meter 1(Product 1), Meter 2(Product 2, "
                                                   "Product 3)), Arm 2(Meter(Product)), Recipe"));
        QCOMPARE(frame.windowTitle(), QString("SITE.T3X"));
        QCOMPARE(frame.splitter()->widget(0), static_cast<QWidget*>(&e.Tree()));
        QCOMPARE(frame.splitter()->widget(1), static_cast<QWidget*>(&e.List()));

        // Config expanded, its first section selected and shown.
        QVERIFY(e.Tree().topLevelItem(0)->isExpanded());
        QCOMPARE(e.Tree().currentItem()->text(0), QString("000-Load Arm Layout"));
        QCOMPARE(frame.selection().directory, e.Dir(CDirectory::Config));
        QCOMPARE(frame.selection().section, e.Dir(CDirectory::Config)->Section(0));
        QCOMPARE(e.List().topLevelItem(0)->text(CParamListView::IdColumn), QString("001 Code 1"));

        // The products under arm 2 belong to arm 2; selecting one sets the frame's arm.
        QTreeWidgetItem* product = e.Item(CDirectory::Product, 0, 1);
        QVERIFY(product);
        QCOMPARE(product->parent()->parent()->text(0), QString("Arm 2"));
        e.Select(product->child(0));
        QCOMPARE(frame.selection().arm, 1);
        QCOMPARE(frame.selection().directory, e.Dir(CDirectory::Product));
        // The product item's first child is Section(1) of the Product directory.
        QCOMPARE(frame.selection().section, e.Dir(CDirectory::Product)->Section(1));

        // A recipe section is shown with the recipe's index as the instance.
        QTreeWidgetItem* recipes = e.Item(CDirectory::Recipe, 0, 0);
        // The label counts from 1 while the instance is the zero-based index: child 4 reads
        // "Recipe 05" and selects instance 4.
        e.Select(recipes->child(4));
        QCOMPARE(recipes->child(4)->text(0), QString("Recipe 05"));
        QCOMPARE(frame.selection().instance, 4);
    }

    void treeImagesFollowDirectoryTypes()
    {
        // Every image index below kCount is 16 by 16 pixels.
        for (int image = 0; image < TreeImages::kCount; ++image)
            QCOMPARE(TreeImages::Pixmap(image).size(), QSize(16, 16));
        // Index 16 is outside the table and gives a null pixmap.
        QVERIFY(TreeImages::Pixmap(16).isNull());
        // Different directory types get different pictures.
        QVERIFY(TreeImages::Pixmap(3).toImage() != TreeImages::Pixmap(4).toImage());
        QVERIFY(TreeImages::Pixmap(3).toImage() != TreeImages::Pixmap(11).toImage());

        OfflineEnv e;
        e.TwoArms(1);
        e.Frame();
        const QTreeWidgetItem* meter = e.Item(CDirectory::Meter, 1, 0);
        QCOMPARE(meter->icon(0).pixmap(16).toImage(), TreeImages::Pixmap(CDirectory::Meter).toImage());
        // The meter's section items use the picture at CDirectory::Meter + 8, not the directory's
        // own.
        QCOMPARE(meter->child(0)->icon(0).pixmap(16).toImage(), TreeImages::Pixmap(CDirectory::Meter + 8).toImage());
    }

    void treeRebuildsOnlyForANewLayout()
    {
        // One arm (Config 1 = 1); setting Arm 109 to "1" brings a "Bay A" item into the tree, as
        // the shape below shows.
        OfflineEnv e;
        e.SetConfig(1, 1);
        e.SetConfig(2, 0);
        e.doc->FindParam(CDirectory::Arm, 109)->SetValue(0, "1");
        e.Frame();
        // A single arm is named "Arm", with no number.
        QCOMPARE(shape(nullptr, e.Tree()), QString("Config, System, Arm(Meter(Product)), Bay A, Recipe"));

        QTreeWidgetItem* before = e.Tree().topLevelItem(1);
        e.Select(before);
        // The layout is unchanged, so the tree keeps the same item objects and the current item
        // rather than rebuilding.
        e.doc->UpdateAllViews();
        QCOMPARE(e.Tree().topLevelItem(1), before);
        QCOMPARE(e.Tree().currentItem(), before); // an unchanged layout keeps the items and the selection

        // Two arms change the layout: the tree is rebuilt and the selection goes back to Config's
        // first section.
        e.SetConfig(1, 2);
        e.doc->UpdateAllViews();
        QCOMPARE(shape(nullptr, e.Tree()), QString("Config, System, Arm 1(Meter(Product)), Arm 2(Meter(Product)), "
                                                   "Bay A, Recipe"));
        QCOMPARE(e.Tree().currentItem()->text(0), QString("000-Load Arm Layout"));
    }

    void displayTerminalDisablesViews()
    {
        OfflineEnv e;
        // With the display terminal model both panes are disabled; switching back to the
        // controller model and updating the views enables them again.
        e.doc->SetModel(CTarn3Doc::kDisplayTerminalModel);
        e.Frame();
        QVERIFY(!e.Tree().isEnabled());
        QVERIFY(!e.List().isEnabled());
        e.doc->SetModel(CTarn3Doc::kControllerModel);
        e.doc->UpdateAllViews();
        QVERIFY(e.Tree().isEnabled());
        QVERIFY(e.List().isEnabled());
    }

    void tabMovesBetweenPanes()
    {
        OfflineEnv e;
        CSplitterFrame& frame = e.Frame();
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.activateWindow();
        e.Tree().setFocus();
        QTest::keyClick(&e.Tree(), Qt::Key_Tab);
        // QTRY_VERIFY polls until its timeout, because focus can arrive after the key event has
        // returned.
        QTRY_VERIFY(e.List().hasFocus());
        QTest::keyClick(&e.List(), Qt::Key_Tab);
        QTRY_VERIFY(e.Tree().hasFocus());
    }

    // Showing the first frame talks to the controller and moves the connection state from NoPort
    // to Programmable.
    void firstShowIdentifiesTheController()
    {
        test::TransferFixture t;
        test::GuiServices gui(t);
        AppServices& services = gui.services;
        CSplitterFrame frame(*t.doc, services);
        QCOMPARE(t.doc->ConnectionState(), CTarn3Doc::NoPort);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(t.doc->ConnectionState(), CTarn3Doc::Programmable);
        const auto sent = t.controller->commands.size();

        // A second frame on the same document sends no commands, since the connection state is
        // known already: the count stays the same.
        CSplitterFrame second(*t.doc, services); // New Window: the controller is known already
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QCOMPARE(t.controller->commands.size(), sent);
    }

    // The context menu runs its own event loop, so the zero-delay timer fires inside it, records
    // each action with its enabled state and closes the menu so sendEvent can return.
    void contextMenuOffersCopyAndPaste()
    {
        OfflineEnv e;
        e.Frame();
        e.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.frame.get()));
        QTreeWidgetItem* system = e.Item(CDirectory::System, 0, 0, 1);
        e.Tree().scrollToItem(system);
        QStringList seen;
        QTimer::singleShot(0, [&seen] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    seen << a->text() + (a->isEnabled() ? "" : " (disabled)");
                menu->close();
            }
        });
        const QPoint pos = e.Tree().visualItemRect(system).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, pos, e.Tree().viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(e.Tree().viewport(), &click);
        // Paste is disabled because init cleared the clipboard.
        QCOMPARE(seen, QStringList({"&Copy", "&Paste (disabled)"}));
        QCOMPARE(e.Tree().currentItem(), system); // the item clicked is the one the commands use
    }

    // --- Copy, paste, drag and drop --------------------------------------------------------

    void copyMeterToTheOtherArm()
    {
        // TwoArms(2) gives each arm two meters; value indexes run six to an arm, so arm 1 meter 2
        // is index 1 and arm 2 meter 2 is index 1 + 1 x 6 = 7.
        OfflineEnv e;
        e.TwoArms(2);
        CSplitterFrame& frame = e.Frame();
        CParam* p201 = e.doc->FindParam(CDirectory::Meter, 201);
        CParam* p301 = e.doc->FindParam(CDirectory::Meter, 301);
        p201->SetValue(1, "11"); // meter 2 of arm 1: index 1
        p301->SetValue(1, "31");
        // Arm 1 meter 1's value at index 0 must not reach arm 2: index 6 is checked empty after
        // the paste.
        p201->SetValue(0, "99"); // meter 1 stays out of it

        e.Select(e.Item(CDirectory::Meter, 1, 0));
        QVERIFY(frame.CanEditCopy());
        frame.OnEditCopy();
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat("VelquistREZAData"));
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("VelquistREZAData").size(), 2 * 54);

        e.Select(e.Item(CDirectory::Meter, 1, 1));
        QVERIFY(frame.CanEditPaste());
        frame.OnEditPaste();
        QCOMPARE(p201->Value(7), std::string("11")); // meter 2 of arm 2: 1 + 1 x 6
        QCOMPARE(p301->Value(7), std::string("31"));
        QCOMPARE(p201->Value(6), std::string());
        QVERIFY(e.doc->IsModified());
        // No message means the paste was accepted.
        QVERIFY(e.f.ui.messages.empty());
    }

    void pasteRefusedElsewhere_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("copied in this program") << false;
        QTest::newRow("data from elsewhere") << true;
    }
    // A meter section's records are pasted onto a product section either way; copied here, the
    // frame knows their source and disables Paste beforehand, while foreign data enables Paste and
    // is refused only when pasted, with the same message.
    void pasteRefusedElsewhere()
    {
        QFETCH(bool, foreign);
        OfflineEnv e;
        e.TwoArms(1);
        CSplitterFrame& frame = e.Frame();
        e.doc->FindParam(CDirectory::Meter, 201)->SetValue(0, "5");
        QTreeWidgetItem* meterSection = e.Item(CDirectory::Meter, 0, 0, 2);
        if (foreign) {
            // The same records without the item they came from.
            std::unique_ptr<QMimeData> own(e.Tree().MimeDataFor(meterSection));
            auto* data = new QMimeData;
            data->setData("VelquistREZAData", own->data("VelquistREZAData"));
            QGuiApplication::clipboard()->setMimeData(data);
        } else {
            e.Select(meterSection);
            frame.OnEditCopy();
        }
        QTreeWidgetItem* productSection = e.Item(CDirectory::Product, 0, 0, 1);
        e.Select(productSection);
        QCOMPARE(frame.CanEditPaste(), foreign);
        frame.OnEditPaste();
        QCOMPARE(e.f.ui.messages,
                 std::vector<std::string>{
                     "The paste operation cannot be completed, clipboard data invalid for this destination."});
        QVERIFY(!e.doc->IsModified());
    }

    // Meter 1's 300 block is copied and meter 2's 200 block is the target: another section, so
    // Paste is disabled and OnEditPaste refuses with a single message.
    void pasteOfAnotherSectionIsRefused()
    {
        OfflineEnv e;
        e.TwoArms(1);
        CSplitterFrame& frame = e.Frame();
        CParam* p301 = e.doc->FindParam(CDirectory::Meter, 301);
        p301->SetValue(0, "7");
        e.Select(e.Item(CDirectory::Meter, 0, 0, 3));
        frame.OnEditCopy();
        e.Select(e.Item(CDirectory::Meter, 1, 0, 2));
        QVERIFY(!frame.CanEditPaste());
        frame.OnEditPaste();
        QCOMPARE(e.f.ui.messages.size(), std::size_t(1));
        QCOMPARE(p301->Value(1), std::string()); // meter 2's own 300 block stays as it was
    }

    void dragBetweenSections()
    {
        OfflineEnv e;
        e.TwoArms(1);
        e.Frame();
        e.doc->FindParam(CDirectory::Meter, 301)->SetValue(0, "7");
        std::unique_ptr<QMimeData> data(e.Tree().MimeDataFor(e.Item(CDirectory::Meter, 0, 0, 3)));

        QTreeWidgetItem* flowControl = e.Item(CDirectory::Meter, 1, 0, 2);
        QCOMPARE(flowControl->text(0), QString("200-Flow Control"));
        // Over the 200 block the 300 records are refused, yet the item is still highlighted as
        // drop target; the leave then clears it.
        DragResult over = drag(e.Tree(), flowControl, data.get(), DragEnd::Leave);
        QVERIFY(!over.copies);
        QCOMPARE(over.highlighted, flowControl); // highlighted all the same
        QCOMPARE(e.Tree().dropTarget(), static_cast<QTreeWidgetItem*>(nullptr));

        QTreeWidgetItem* accuracy = e.Item(CDirectory::Meter, 1, 0, 3);
        // Over meter 2's own 300 block the copy is accepted and, with the drag staying, the 1500
        // ms hover timer runs until the leave stops it.
        over = drag(e.Tree(), accuracy, data.get(), DragEnd::Stay);
        QVERIFY(over.copies);
        QVERIFY(e.Tree().hoverTimer().isActive());
        QCOMPARE(e.Tree().hoverTimer().interval(), 1500);
        leaveDrag(e.Tree());
        QVERIFY(!e.Tree().hoverTimer().isActive());

        // The drop copies meter 1's value 7 (index 0) into meter 2 (index 1) and clears the drop
        // target.
        QVERIFY(drag(e.Tree(), accuracy, data.get(), DragEnd::Drop).copies);
        QCOMPARE(e.doc->FindParam(CDirectory::Meter, 301)->Value(1), std::string("7"));
        QCOMPARE(e.Tree().dropTarget(), static_cast<QTreeWidgetItem*>(nullptr));
        QVERIFY(e.doc->IsModified());
    }

    void hoverExpandsAfterAWhile()
    {
        OfflineEnv e;
        e.TwoArms(1);
        e.Frame();
        std::unique_ptr<QMimeData> data(e.Tree().MimeDataFor(e.Item(CDirectory::Meter, 0, 0, 2)));
        QTreeWidgetItem* system = e.Item(CDirectory::System, 0, 0);
        QVERIFY(!system->isExpanded());
        // The first move over System starts the hover timer.
        drag(e.Tree(), system, data.get(), DragEnd::Stay);
        QTest::qWait(500);
        // A second move over the same item does not restart the timer, so the wait started 500 ms
        // earlier goes on.
        drag(e.Tree(), system, data.get(), DragEnd::Stay); // still the same item: the wait goes on
        QVERIFY(!system->isExpanded());
        // The item expands once the 1500 ms have run out; 3000 ms leaves room for a slow run.
        QTRY_VERIFY_WITH_TIMEOUT(system->isExpanded(), 3000);
        leaveDrag(e.Tree());
    }

    void dropRecipeOntoRecipe()
    {
        OfflineEnv e;
        e.Frame();
        CParam* p2 = e.doc->FindParam(CDirectory::Recipe, 2);
        p2->SetValue(2, "DIESEL");
        QTreeWidgetItem* recipes = e.Item(CDirectory::Recipe, 0, 0);
        std::unique_ptr<QMimeData> data(e.Tree().MimeDataFor(recipes->child(2)));
        // A section's records dropped on the whole Recipe directory are refused.
        QVERIFY(!drag(e.Tree(), recipes, data.get(), DragEnd::Leave).copies); // a section on a whole directory
        // Recipe values are indexed by recipe, so the drop copies index 2's "DIESEL" into index 9.
        QVERIFY(drag(e.Tree(), recipes->child(9), data.get(), DragEnd::Drop).copies);
        QCOMPARE(p2->Value(9), std::string("DIESEL"));
    }

    void dropOfAnotherTypeShowsTheDropMessage()
    {
        OfflineEnv e;
        e.TwoArms(1);
        e.Frame();
        e.doc->FindParam(CDirectory::Meter, 201)->SetValue(0, "5");
        std::unique_ptr<QMimeData> own(e.Tree().MimeDataFor(e.Item(CDirectory::Meter, 0, 0, 2)));
        QMimeData foreign;
        foreign.setData("VelquistREZAData", own->data("VelquistREZAData"));
        drag(e.Tree(), e.Item(CDirectory::Product, 0, 0, 1), &foreign, DragEnd::Drop);
        // The drag's refusal has its own message, unlike the paste's, and the document stays
        // unmodified.
        QCOMPARE(e.f.ui.messages, std::vector<std::string>{
                                      "The drag operation cannot be completed, source data invalid for drop site."});
        QVERIFY(!e.doc->IsModified());
    }

    void armDataBringsMetersAndProducts()
    {
        // Arm 2's only meter and product sit at index 6 (arm index 1 x 6), so copying arm 1 onto
        // arm 2 carries Arm 101 to index 1 and meter and product values to index 6.
        OfflineEnv e;
        e.TwoArms(1);
        CSplitterFrame& frame = e.Frame();
        e.doc->FindParam(CDirectory::Arm, 101)->SetValue(0, "3");
        e.doc->FindParam(CDirectory::Meter, 201)->SetValue(0, "21");
        e.doc->FindParam(CDirectory::Product, 101)->SetValue(0, "GAS");
        e.Select(e.Item(CDirectory::Arm, 0, 0));
        frame.OnEditCopy();
        e.Select(e.Item(CDirectory::Arm, 1, 1));
        QVERIFY(frame.CanEditPaste());
        frame.OnEditPaste();
        QCOMPARE(e.doc->FindParam(CDirectory::Arm, 101)->Value(1), std::string("3"));
        QCOMPARE(e.doc->FindParam(CDirectory::Meter, 201)->Value(6), std::string("21"));
        QCOMPARE(e.doc->FindParam(CDirectory::Product, 101)->Value(6), std::string("GAS"));
    }

    void copyBetweenDocuments()
    {
        // Two environments, each with its own document and frame, share only the application
        // clipboard.
        OfflineEnv a, b;
        a.Frame();
        b.Frame();
        a.doc->FindParam(CDirectory::System, 111)->SetValue(0, "4");
        a.Select(a.Item(CDirectory::System, 0, 0, 1));
        a.frame->OnEditCopy();
        b.Select(b.Item(CDirectory::System, 0, 0, 1));
        QVERIFY(b.frame->CanEditPaste());
        b.frame->OnEditPaste();
        QCOMPARE(b.doc->FindParam(CDirectory::System, 111)->Value(0), std::string("4"));

        // The source window closed: the records still paste by their directory type.
        a.frame.reset();
        // Cleared so the second paste, made after the source frame is gone, shows in the value.
        b.doc->FindParam(CDirectory::System, 111)->SetValue(0, "");
        QVERIFY(b.frame->CanEditPaste());
        b.frame->OnEditPaste();
        QCOMPARE(b.doc->FindParam(CDirectory::System, 111)->Value(0), std::string("4"));
    }

    void copyDisabledForWholeRecipes()
    {
        // Neither the whole Recipe directory nor an empty selection can be copied.
        OfflineEnv e;
        CSplitterFrame& frame = e.Frame();
        e.Select(e.Item(CDirectory::Recipe, 0, 0));
        QVERIFY(!frame.CanEditCopy());
        e.Tree().setCurrentItem(nullptr);
        QVERIFY(!frame.CanEditCopy());
    }

    // --- List -------------------------------------------------------------------------------

    void listColumns_data()
    {
        QTest::addColumn<bool>("levels");
        QTest::newRow("without levels") << false;
        QTest::newRow("with levels") << true;
    }
    // ShowSecLvl = "1" under ParamView, written before the frame is built, adds a fourth column
    // "Sec. Lvl" 120 wide to the 180, 180 and 100 of the first three.
    void listColumns()
    {
        QFETCH(bool, levels);
        OfflineEnv e;
        if (levels)
            e.settings.WriteString("ParamView", "ShowSecLvl", "1");
        e.doc->FindParam(CDirectory::System, 111)->SetValue(0, "7");
        e.doc->FindParam(CDirectory::System, 101)->securityLevel = 2;
        e.Frame();
        e.Select(e.Item(CDirectory::System, 0, 0, 1));
        CParamListView& list = e.List();
        QStringList headers;
        for (int c = 0; c < list.columnCount(); ++c)
            headers << list.headerItem()->text(c);
        QStringList expected{"ID  Description", "Value", "Comments"};
        if (levels)
            expected << "Sec. Lvl";
        QCOMPARE(headers, expected);
        // These are the widths before the list is first shown, when sizing to contents has not yet
        // run.
        QCOMPARE(list.columnWidth(0), 180);
        QCOMPARE(list.columnWidth(1), 180);
        QCOMPARE(list.columnWidth(2), 100);
        if (levels)
            QCOMPARE(list.columnWidth(3), 120);
        QCOMPARE(list.property("helpContext").toInt(), 105);
        QVERIFY(!list.header()->sectionsClickable());
        QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);

        QTreeWidgetItem* row111 = list.RowOf(111);
        QCOMPARE(row111->text(CParamListView::ValueColumn), QString("007"));
        if (levels) {
            // A stored security level shows as one more than it is: 2 reads "3"; 111, whose level
            // is left as the definition gives it, reads "N/A".
            QCOMPARE(row111->text(CParamListView::LevelColumn), QString("N/A"));
            QCOMPARE(list.RowOf(101)->text(CParamListView::LevelColumn), QString("3"));
        }
    }

    // The first showing sizes the columns to the longest texts of the rows, on screen or not.
    void listColumnsSizedToContentsOnFirstShow()
    {
        // A name far longer than the 180-pixel default shows whether the first showing widens
        // column 0 to fit it.
        OfflineEnv e;
        const std::string longName = "156 Arm 1 Hybrid Ratio Meter Flow Tolerance Alarm Limit";
        e.doc->FindParam(CDirectory::System, 156)->name = longName;
        CSplitterFrame& frame = e.Frame();
        frame.resize(1000, 120); // a few rows on screen only
        e.Select(e.Item(CDirectory::System, 0, 0, 1));
        CParamListView& list = e.List();
        // Before the frame is shown the default widths still hold.
        QCOMPARE(list.columnWidth(0), 180); // not yet shown
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QFontMetrics metrics(list.font());
        QVERIFY2(list.columnWidth(0) > metrics.horizontalAdvance(QString::fromStdString(longName)),
                 qPrintable(QString::number(list.columnWidth(0))));
        // The value column shrinks below the default because the values are short.
        QVERIFY(list.columnWidth(1) < 180); // values are short
        // A section with shorter texts keeps the widths; one with longer texts widens them.
        const int first = list.columnWidth(0);
        // Section 6's names are shorter, so the widths set by the first showing stay.
        e.Select(e.Item(CDirectory::System, 0, 0, 6));
        QCOMPARE(list.columnWidth(0), first);
        const std::string longer = longName + " And Then Some";
        e.doc->FindParam(CDirectory::System, 605)->name = longer;
        // Selecting section 1 before section 6 again makes the list show section 6 anew with the
        // longer name, since setting the current item to the item already current changes nothing.
        e.Select(e.Item(CDirectory::System, 0, 0, 1));
        e.Select(e.Item(CDirectory::System, 0, 0, 6));
        QVERIFY(list.columnWidth(0) > metrics.horizontalAdvance(QString::fromStdString(longer)));
        // Widths sized to contents are not written to the settings.
        QVERIFY(e.settings.GetString("ParamView", CParamListView::kWidthsKey, "").empty());
    }

    // Widths the person sets on the header are kept in the settings file and used by the next
    // list that is shown; resizing the window does not count as setting them.
    void listColumnWidthsSetByThePersonAreKept()
    {
        // The block ends before the frame is reset, so the reference to the first frame is not
        // used after it is destroyed.
        OfflineEnv e;
        {
            CSplitterFrame& frame = e.Frame();
            e.Select(e.Item(CDirectory::System, 0, 0, 1));
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            frame.resize(frame.width() + 100, frame.height());
            QHeaderView* header = e.List().header();
            // The mouse press on the header marks the resize between it and the release as the
            // person's; the window resize before it does not count and stores nothing.
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            header->resizeSection(CParamListView::ValueColumn, 234);
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            // Widths are stored as a comma list of one value per column: three here without the
            // level column, with the value column's 234 second.
            const QStringList stored =
                QString::fromStdString(e.settings.GetString("ParamView", CParamListView::kWidthsKey, "")).split(',');
            QCOMPARE(stored.size(), 3);
            QCOMPARE(stored[1], QString("234"));
        }
        // A new frame and list read the stored widths when they are shown.
        e.frame.reset();
        CSplitterFrame& again = e.Frame();
        e.Select(e.Item(CDirectory::System, 0, 0, 1));
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(e.List().columnWidth(CParamListView::ValueColumn), 234);
    }

    // Ctrl+F opens "Search for Text" over the codes of the shown directory: descriptions and
    // values, moving to another section when the match is there.
    void findOverTheCodeList()
    {
        OfflineEnv e;
        e.doc->FindParam(CDirectory::System, 101)->SetValue(0, "Needle");
        e.doc->FindParam(CDirectory::System, 111)->SetValue(0, "42");
        CSplitterFrame& frame = e.Frame();
        e.Select(e.Item(CDirectory::System, 0, 0, 1));
        frame.show();
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        CParamListView& list = e.List();
        list.setFocus();
        // Ctrl+F goes to the list, which opens its Find dialog over the codes of the shown
        // directory.
        QTest::keyClick(&list, Qt::Key_F, Qt::ControlModifier);
        CFindDialog* find = list.findDialog();
        QVERIFY(find);
        QVERIFY(find->isVisible());
        QCOMPARE(find->windowTitle(), QString("Search for Text"));

        // Sets the search text, clicks Find or Find Next, and returns the code of the list's
        // current row, or -1 when no row is current.
        auto search = [&](const QString& text, bool next = false) {
            find->searchBox()->setEditText(text);
            (next ? find->findNextButton() : find->findButton())->click();
            const CParam* p = list.ParamOf(list.currentItem());
            return p ? int(p->code) : -1;
        };
        // "Code 605" is not in the shown section 1; Find moves the tree to section 6, where 605
        // is.
        QCOMPARE(search("Code 605"), 605); // in the next section: the tree follows
        QCOMPARE(frame.selection().section, e.Dir(CDirectory::System)->Section(6));
        // Values are matched as the list shows them: the stored 42 is found as "042".
        QCOMPARE(search("042"), 111); // a value as the list shows it
        find->ignoreCaseBox()->setChecked(true);
        QCOMPARE(search("needle"), 101); // a text value
        // Ignoring case, "code 1" first matches 101, and Find Next walks on to 111 and then 156.
        QCOMPARE(search("code 1"), 101);
        QCOMPARE(search("code 1", true), 111);
        QCOMPARE(search("code 1", true), 156);
        QVERIFY(e.f.ui.messages.empty());
        // No code after 156 contains "code 1": the current row stays on 156 and "Text Not Found"
        // is shown once.
        QCOMPARE(search("code 1", true), 156);
        QCOMPARE(e.f.ui.messages, std::vector<std::string>{"Text Not Found"});
        find->backwardButton()->setChecked(true);
        // Searching backward starts at the last code, so 605 is the first match.
        QCOMPARE(search("code"), 605); // Find backward starts at the last code
        find->close();
    }

    void textValuesInTheCodePageFont()
    {
        OfflineEnv e;
        // The value bytes are stored in the document's code page; the list converts them for
        // display and shows them in that code page's font.
        e.doc->SetCodePage(1); // 866, Cyrillic
        e.doc->FindParam(CDirectory::System, 101)->SetValue(0, "\x8f\xe3\xe2\xec"); // "Путь"
        e.Frame();
        e.Select(e.Item(CDirectory::System, 0, 0, 1));
        QTreeWidgetItem* row = e.List().RowOf(101);
        QCOMPARE(row->text(CParamListView::ValueColumn), QString::fromUtf8("Путь"));
        QCOMPARE(row->font(CParamListView::ValueColumn).family(), DisplayFonts::Font(1).family());
    }

    void focusedRowKeptBetweenEquivalentSections()
    {
        // Moving between equivalent sections (the same block of another meter, or another recipe)
        // keeps the current row's index; moving to another block starts again at the top.
        OfflineEnv e;
        e.TwoArms(1);
        e.Frame();
        CParamListView& list = e.List();
        e.Select(e.Item(CDirectory::Meter, 0, 0, 3));
        list.setCurrentItem(list.topLevelItem(1));
        e.Select(e.Item(CDirectory::Meter, 1, 0, 3));
        QCOMPARE(list.shownDirectory(), e.Dir(CDirectory::Meter, 1));
        // Row 1 chosen in meter 1's 300 block is still current in meter 2's 300 block, and
        // selected too.
        QCOMPARE(list.indexOfTopLevelItem(list.currentItem()), 1);
        QVERIFY(list.currentItem()->isSelected());

        e.Select(e.Item(CDirectory::Meter, 1, 0, 2));
        QCOMPARE(list.indexOfTopLevelItem(list.currentItem()), 0); // another block starts at the top

        QTreeWidgetItem* recipes = e.Item(CDirectory::Recipe, 0, 0);
        e.Select(recipes->child(0));
        list.setCurrentItem(list.topLevelItem(2));
        e.Select(recipes->child(7));
        QCOMPARE(list.indexOfTopLevelItem(list.currentItem()), 2); // between recipes
    }

    void directoryItemShowsNoRows()
    {
        // A directory item, not a section, leaves the list empty and the selection's section null.
        OfflineEnv e;
        e.Frame();
        e.Select(e.Item(CDirectory::System, 0, 0));
        QCOMPARE(e.List().topLevelItemCount(), 0);
        QCOMPARE(e.frame->selection().section, static_cast<CSubdirectory*>(nullptr));
    }

    void clockCodesOpenNoDialog()
    {
        // Editing 101 only shows the read-only message: the dialog runner is never called.
        OfflineEnv e;
        e.Frame();
        e.Select(e.Item(CDirectory::System, 0, 0, 1));
        int dialogs = 0;
        // dialogRunner stands in for running the edit dialog, so no modal loop blocks the test;
        // this one counts calls and rejects.
        e.List().dialogRunner = [&dialogs](CParamEditDlg&) { return ++dialogs, int(QDialog::Rejected); };
        e.List().EditRow(e.List().RowOf(101));
        QCOMPARE(dialogs, 0);
        QCOMPARE(e.f.ui.messages, std::vector<std::string>{"You can only read this program code.\nUse the SD command "
                                                           "in Terminal Emulator to set time/date."});
    }

    void alarmCodeOpensTheAlarmDialog()
    {
        // Editing 605 builds the alarm dialog; its title and help context are recorded and the
        // dialog is rejected, which must leave the document unmodified.
        OfflineEnv e;
        e.Frame();
        e.Select(e.Item(CDirectory::System, 0, 0, 6));
        QString kind, title;
        int help = 0;
        e.List().dialogRunner = [&](CParamEditDlg& dlg) {
            kind = qobject_cast<CAlarmBitmapDlg*>(&dlg) ? "alarm" : "plain";
            title = dlg.titleLabel()->text();
            help = dlg.HelpContext();
            return int(QDialog::Rejected);
        };
        e.List().EditRow(e.List().RowOf(605));
        QCOMPARE(kind, QString("alarm"));
        QCOMPARE(title, QString("System 605 - Code 605"));
        QCOMPARE(help, 1 * 1000 + 605 + 10000);
        QVERIFY2(!e.doc->IsModified(), "Cancel changes nothing");
    }

    void offlineEditStoresDisplayForm()
    {
        // A value edited offline is stored in display form and shows in every window on the
        // document.
        OfflineEnv e;
        e.TwoArms(1);
        // Built before e.Frame(), this second frame on the same document shows the same section,
        // to check that an edit made through the first frame reaches it.
        CSplitterFrame second(*e.doc, e.services); // another window on the document
        e.Frame();
        e.Select(e.Item(CDirectory::Meter, 1, 0, 2));
        second.directoryView()->setCurrentItem(
            second.directoryView()->FindItem(e.Dir(CDirectory::Meter, 1), e.Dir(CDirectory::Meter, 1)->Section(2), 0));
        bool levelFixed = true;
        e.List().dialogRunner = [&](CParamEditDlg& dlg) {
            // Meter 2's level belongs to meter 1, so the level list must be disabled and the Level
            // 2 choice below cannot take effect.
            levelFixed = !dlg.levelList()->isEnabled();
            dlg.newValueEdit()->setText("5");
            dlg.levelList()->setCurrentIndex(dlg.levelList()->findText("Level 2"));
            dlg.accept();
            return dlg.result();
        };
        e.List().EditRow(e.List().RowOf(201));
        QVERIFY2(levelFixed, "meter 2's level belongs to meter 1");
        // The "5" typed is stored as "005", the display form.
        QCOMPARE(e.doc->FindParam(CDirectory::Meter, 201)->Value(1), std::string("005"));
        QCOMPARE(e.List().RowOf(201)->text(CParamListView::ValueColumn), QString("005"));
        QCOMPARE(second.listView()->RowOf(201)->text(CParamListView::ValueColumn), QString("005"));
        QVERIFY(e.doc->IsModified());
    }

    void refusedOnlineEditRestoresValue()
    {
        // An online edit the controller refuses must leave document and list as they were.
        test::TransferFixture t;
        test::GuiServices gui(t);
        AppServices& services = gui.services;
        t.doc->SetParamNumber(CDirectory::System, 111, 0, 3);
        t.doc->SetConnectionState(CTarn3Doc::Programmable);
        // locked makes the controller fixture refuse the change.
        t.locked = true;
        CParamListView::ResetLastShown();
        CSplitterFrame frame(*t.doc, services);
        CDirectory* system = t.doc->FirstDirectory(CDirectory::System);
        frame.directoryView()->setCurrentItem(frame.directoryView()->FindItem(system, system->Section(1), 0));
        CParamListView& list = *frame.listView();
        list.dialogRunner = [](CParamEditDlg& dlg) {
            dlg.newValueEdit()->setText("9");
            dlg.accept();
            return dlg.result();
        };
        list.EditRow(list.RowOf(111));
        // The command goes out with the value in display form (9 as 009), and the controller turns
        // it down.
        QCOMPARE(t.controller->Texts().back(), std::string("PC SY 111 009"));
        // The refused value never reaches the document: it still holds 3, the row shows 003, and a
        // message starting "Unable to set" explains.
        QCOMPARE(t.doc->FindParam(CDirectory::System, 111)->Value(0), std::string("3"));
        QCOMPARE(list.RowOf(111)->text(CParamListView::ValueColumn), QString("003"));
        QVERIFY(!t.ui.messages.empty());
        QVERIFY(QString::fromStdString(t.ui.messages.back()).startsWith("Unable to set System 111 Code 111 to 009"));
    }

    // --- Transfers --------------------------------------------------------------------------

    void readAllFillsTheList()
    {
        // The fixture's values are keyed by the controller's names for the codes: CF 001 = 1 reads
        // a layout of one arm.
        test::TransferFixture t;
        test::GuiServices gui(t);
        AppServices& services = gui.services;
        t.values["CF 001"] = "1"; // one arm
        t.values["CF 002"] = "0";
        t.values["SY 111"] = "42";
        t.values["M1 201"] = "17";
        CParamListView::ResetLastShown();
        CSplitterFrame frame(*t.doc, services);
        QString finalText;
        frame.finishTransfer = [&finalText](CProgressWnd& progress) { finalText = progress.statusText(); };
        CDirectory* system = t.doc->FirstDirectory(CDirectory::System);
        frame.directoryView()->setCurrentItem(frame.directoryView()->FindItem(system, system->Section(1), 0));

        // The read layout rebuilds the tree, so "Arm" stands third at the top, and the finish
        // handler sees "Transfer Complete!".
        frame.OnReadAll();
        QCOMPARE(finalText, QString("Transfer Complete!"));
        // The layout read from the controller rebuilt the tree.
        QCOMPARE(frame.directoryView()->topLevelItem(2)->text(0), QString("Arm"));
        // The rebuild reset the selection, so the System section is selected again before row 111
        // is looked up.
        frame.directoryView()->setCurrentItem(frame.directoryView()->FindItem(system, system->Section(1), 0));
        QVERIFY(frame.listView()->RowOf(111));
        QCOMPARE(frame.listView()->RowOf(111)->text(CParamListView::ValueColumn), QString("042"));
        QVERIFY(t.doc->IsModified());

        // Read Selection of the meter's section for arm 1 through the same frame.
        t.values["M1 201"] = "18";
        // Read Selection reads only the selected meter section: the controller's new 18 shows as
        // 018.
        CDirectory* meter = t.doc->FirstDirectory(CDirectory::Meter);
        frame.directoryView()->setCurrentItem(frame.directoryView()->FindItem(meter, meter->Section(2), 0));
        finalText.clear();
        frame.OnReadSelection();
        QCOMPARE(finalText, QString("Transfer Complete!"));
        QVERIFY(frame.listView()->RowOf(201));
        QCOMPARE(frame.listView()->RowOf(201)->text(CParamListView::ValueColumn), QString("018"));
    }

    void failedTransferClosesAtOnce()
    {
        test::TransferFixture t;
        test::GuiServices gui(t);
        AppServices& services = gui.services;
        // nullopt for every command means the controller never answers.
        t.controller->answer = [](int, const std::string&) { return std::nullopt; }; // nothing answers
        CSplitterFrame frame(*t.doc, services);
        bool finished = false;
        frame.finishTransfer = [&finished](CProgressWnd&) { finished = true; };
        frame.OnDumpAll();
        // A failed transfer never reaches the finish handler; the error is reported instead.
        QVERIFY(!finished);
        QVERIFY(!t.ui.messages.empty());
        QCOMPARE(t.ui.messages.back(), std::string("Tarnvale III not responding"));
        // No progress window is left open among the top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<CProgressWnd*>(w));
    }

    // --- Printing ---------------------------------------------------------------------------

    void printHeading()
    {
        // The heading is the path, a dash, the date with the month spelled out, the 24-hour time
        // and a trailing space.
        const QDateTime when(QDate(2026, 12, 2), QTime(14, 5));
        QCOMPARE(ListingPrinter::Heading("/data/SITE.T3X", when), QString("/data/SITE.T3X - December 02, 2026 14:05 "));
    }

    void printSelectionOrWholeDocument()
    {
        // A selection listing starts with the section's title, then one line per code:
        // QString::arg with a negative width pads on the right, "301 Code 301" to 40 characters
        // and "008" to 32.
        OfflineEnv e;
        e.TwoArms(2);
        CSplitterFrame& frame = e.Frame();
        e.doc->FindParam(CDirectory::Meter, 301)->SetValue(7, "8"); // meter 2 of arm 2
        e.Select(e.Item(CDirectory::Meter, 1, 1, 3));
        QCOMPARE(texts(frame.ListingPages(true)).mid(0, 2),
                 QStringList({"Arm 2 Meter 2 300-Volume Accuracy Directory",
                              QString("%1 %2").arg("301 Code 301", -40).arg("008", -32)}));
        e.Select(e.Item(CDirectory::Meter, 1, 1));
        // Selecting a meter directory rather than a section starts the listing with a starred
        // heading.
        QCOMPARE(texts(frame.ListingPages(true)).first(), QString("***** Arm 2 Meter 2 Directory *****"));
        // false lists the whole document, which includes the Config directory.
        QVERIFY(texts(frame.ListingPages(false)).contains("***** Config Directory *****"));
        QVERIFY(frame.PrintHeading().startsWith("/data/site/SITE.T3X - "));
    }

    void printDialogsOfferTheSelection()
    {
        OfflineEnv e;
        CSplitterFrame& frame = e.Frame();
        // The print dialog is modal, so a zero-delay timer reads its options and printer settings
        // from inside its loop and rejects it.
        bool selection = false, pageRange = true;
        QString docName, fileName;
        QTimer::singleShot(0, [&] {
            if (auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                selection = dlg->testOption(QAbstractPrintDialog::PrintSelection);
                pageRange = dlg->testOption(QAbstractPrintDialog::PrintPageRange);
                docName = dlg->printer()->docName();
                fileName = dlg->printer()->outputFileName();
                dlg->reject();
            }
        });
        frame.OnFilePrint();
        QVERIFY(selection);
        QVERIFY(!pageRange);
        // A PDF is named after the document and placed beside it.
        QCOMPARE(frame.DefaultPdfPath(), QString("/data/site/SITE.pdf"));
        QCOMPARE(docName, QString("SITE.T3X"));
        QCOMPARE(fileName, QString("/data/site/SITE.pdf"));

        // The preview dialog is caught the same way; being shown is all that is checked.
        bool previewed = false;
        QTimer::singleShot(0, [&] {
            if (auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
                previewed = true;
                dlg->reject();
            }
        });
        frame.OnFilePrintPreview();
        QVERIFY(previewed);
    }

    void printedPdfHoldsTheListing()
    {
        // The tool is looked up first; the PDF is still written and checked before the test skips
        // when the tool is absent.
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        OfflineEnv e;
        e.TwoArms(1);
        e.settings.WriteString("ParamPrint", "ShowSecLvl", "1");
        e.doc->FindParam(CDirectory::System, 111)->SetValue(0, "12");
        CSplitterFrame& frame = e.Frame();
        const auto pages = frame.ListingPages(false);
        // More than one page, so the page count compared below means something.
        QVERIFY(pages.size() > 1);
        const QString heading =
            ListingPrinter::Heading("/data/site/SITE.T3X", QDateTime(QDate(2026, 12, 12), QTime(14, 5)));
        const QString pdf = QString::fromStdString((e.f.dir / "listing.pdf").string());
        // The heading gets a fixed time so the text does not depend on the clock.
        QVERIFY(ListingPrinter::RenderToPdf(pdf, pages, heading));
        QVERIFY(QFileInfo(pdf).size() > 0);
        // Rendering into a folder that does not exist fails and returns false.
        QVERIFY(!ListingPrinter::RenderToPdf(QString::fromStdString((e.f.dir / "no/such/folder/x.pdf").string()), pages,
                                             heading));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");

        QProcess run;
        run.start(pdftotext, {"-layout", pdf, "-"});
        QVERIFY(run.waitForFinished(30000));
        const QString printed = QString::fromUtf8(run.readAllStandardOutput());
        const QString expected = QString::fromStdString(ParameterListing::ToText(pages, heading.toStdString()));
        // The same lines in the same order, on the same number of pages.
        auto lines = [](const QString& text) {
            QStringList out;
            // Pages are split at form feeds as well as newlines, and blank lines are dropped and
            // spacing simplified, since the tool's layout spacing differs from the text listing.
            for (const QString& line : text.split(QRegularExpression("[\n\f]")))
                if (!line.simplified().isEmpty())
                    out << line.simplified();
            return out;
        };
        // Same lines in the same order, page breaks aside.
        QCOMPARE(lines(printed), lines(expected));
        // The tool puts a form feed after every page, the last one included, while ToText has one
        // fewer, only between pages.
        QCOMPARE(printed.count('\f'), expected.count('\f') + 1); // pdftotext ends every page
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot, with init before
// every one.
QTEST_MAIN(TestConfigViews)
#include "tst_configviews.moc"
