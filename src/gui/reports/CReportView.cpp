/*
 * Implements the editable layout window of a report: a scroll area whose viewport shows the
 * report's character grid, with one ReportEntryButton per entry placed by line and column in cells
 * measured from the report's font. Every edit (insert, edit, delete, cut, paste, drag move and
 * drop) goes through change, which pushes a ReportEntryCommand onto the view's undo stack. The
 * observer installed in the constructor rebuilds all buttons when the document reports a change
 * and restores the focus. The buttons send their focus, mouse, key and context-menu events to the
 * view through eventFilter. The view also prints a sample, runs transfers to and from a device,
 * and answers the main window's command queries.
 */
#include "reports/CReportView.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "app/CProgressWnd.h"
#include "app/DisplayFonts.h"
#include "app/DocumentTemplates.h"
#include "app/PrintDialogs.h"
#include "app/PrintRun.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "model/CParam.h"
#include "reports/CReport.h"
#include "reports/CReportDestDlg.h"
#include "reports/CReportItemDlg.h"
#include "reports/CReportOptionsDlg.h"
#include "reports/ReportEntryButton.h"
#include "reports/ReportEntryCommand.h"
#include "reports/ReportListing.h"
#include "reports/ReportSample.h"
#include "text/CharacterSet.h"
#include "text/Format.h"
#include "transfer/ReportTransfer.h"
#include "transfer/TargetChooser.h"
#include "ui/Ui.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>

using velquist::CReport;
using velquist::ReportItem;

// The font must be made before the first rebuild, because button sizes and positions come from the
// cell size. The std::function hooks set here are defaults that callers may replace.
CReportView::CReportView(CReport& doc, AppServices& services, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_services(services)
{
    setWindowTitle(QString::fromStdString(doc.Title()));
    setFocusPolicy(Qt::StrongFocus);
    // The entry is changed in place only on OK, so callers hand over a copy and keep the original
    // for undo.
    editEntry = [this](ReportItem& entry) {
        CReportItemDlg dlg(entry, m_doc, m_services.catalogue, m_services.ui, this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        entry = dlg.Entry();
        return true;
    };
    selectReport = [this] { return CReportDestDlg::Choose(this); };
    // Without a main window, the chooser is built with an empty list of targets.
    transferChooser = [this] {
        if (CMainFrame* frame = CMainFrame::Instance())
            return frame->TransferChooser();
        return velquist::TargetChooser({}, m_services.ports, m_services.ui);
    };
    hasTransferTarget = [] {
        CMainFrame* frame = CMainFrame::Instance();
        return frame && !frame->ConfigurationDocuments().empty();
    };
    // WidgetWithChildrenShortcut lets Ctrl+Z and Ctrl+Y fire while a child entry button holds the
    // focus.
    auto* undo = new QShortcut(QKeySequence::Undo, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, &m_undo, &QUndoStack::undo);
    auto* redo =
        new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(redo, &QShortcut::activated, &m_undo, &QUndoStack::redo);
    // Paste availability depends on the clipboard, so command states are refreshed whenever the
    // clipboard's contents change.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { CommandStatesChanged(); });
    // Closing and modified-flag hints need no redraw, and a path change only retitles the window.
    // Every other hint rebuilds all buttons, and an entry hint then focuses the entry the document
    // names.
    m_observer = m_doc.AddObserver([this](int hint) {
        if (hint == velquist::CDocument::kHintClosing || hint == velquist::CDocument::kHintModified)
            return;
        if (hint == velquist::CDocument::kHintPathName) {
            setWindowTitle(QString::fromStdString(m_doc.Title()));
            return;
        }
        rebuild();
        if (hint == CReport::kHintEntry)
            FocusEntry(m_doc.HintEntry());
    });
    // Drops arrive at the viewport, where the buttons live, not at the scroll area itself.
    viewport()->setAcceptDrops(true);
    makeFont();
    rebuild();
}

// The observer lambda captures this, so it is removed before the view goes away.
CReportView::~CReportView() { m_doc.RemoveObserver(m_observer); }

void CReportView::makeFont()
{
    // The report's code page face; its height and the rest as the system has them.
    m_font = DisplayFonts::Font(m_doc.CharacterSet());
    // Set, not inherited: the entries inside the window must draw with the very size the cells
    // are measured in.
    m_font.setPointSizeF(QApplication::font().pointSizeF());
    const QFontMetrics metrics(m_font);
    // The cell width is the advance of 'M' and the height is the font's line height. Each is at
    // least 1, so PlaceAt never divides by zero.
    m_cell = QSize(std::max(metrics.horizontalAdvance('M'), 1), std::max(metrics.height(), 1));
}

QString CReportView::shown(const std::string& bytes) const
{
    // Entry text is held as bytes in the report's character set and decoded here for display.
    return QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(m_doc.CharacterSet(), bytes));
}

void CReportView::placeButton(ReportEntryButton* button, const ReportItem& entry) const
{
    // The width uses the decoded character count. Example: a 10-character entry at column 5 with
    // 8-pixel cells starts at x 40 and is 82 pixels wide, before the scroll offset is subtracted.
    const int length = int(shown(entry.text).size());
    button->setGeometry(entry.column * m_cell.width() - horizontalScrollBar()->value(),
                        entry.line * m_cell.height() - verticalScrollBar()->value(), length * m_cell.width() + 2,
                        m_cell.height() + 2);
}

void CReportView::rebuild()
{
    // The focused entry is captured before the buttons go, and it is refocused afterwards only if
    // a button is made for it again.
    const ReportItem* focused = FocusedEntry();
    m_current = nullptr;
    for (auto& [button, entry] : m_buttons)
        button->deleteLater();
    m_buttons.clear();
    // Made in list order, so Tab goes from entry to entry as the report reads.
    for (const auto& entry : m_doc.GetEntries()) {
        auto* button = new ReportEntryButton(shown(entry->text), m_font, viewport());
        // The filter sends each button's focus, mouse, key and menu events to this view's
        // eventFilter.
        button->installEventFilter(this);
        // The entry is looked up at click time through the map instead of being captured.
        connect(button, &ReportEntryButton::clicked, this, [this, button] {
            if (ReportItem* e = entryOf(button))
                EditEntry(*e);
        });
        placeButton(button, *entry);
        button->show();
        m_buttons[button] = entry.get();
    }
    updateScrollBars();
    if (focused)
        FocusEntry(focused);
    viewport()->update();
    CommandStatesChanged();
}

void CReportView::updateScrollBars()
{
    // Grid size in pixels: an 80-column, 60-line report with 8x16 cells is 640x960. The scroll
    // range is only the part beyond the viewport, and never below 0.
    const QSize area(m_cell.width() * std::max(m_doc.Width(), 0), m_cell.height() * std::max(m_doc.TotalLines(), 0));
    horizontalScrollBar()->setRange(0, std::max(0, area.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, area.height() - viewport()->height()));
    // Scrolled by one cell.
    horizontalScrollBar()->setSingleStep(m_cell.width());
    verticalScrollBar()->setSingleStep(m_cell.height());
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
}

void CReportView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().base());
    // The grid rectangle moves opposite to the scroll offsets, so scrolling right shifts it left.
    const QRect grid(-horizontalScrollBar()->value(), -verticalScrollBar()->value(), m_cell.width() * m_doc.Width(),
                     m_cell.height() * m_doc.TotalLines());
    p.fillRect(grid, QColor(QRgb(kGridColour)));
    // A faint line between pages.
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    // There is one separator per page boundary. For example, 3 pages of 60 lines draw lines below
    // rows 59 and 119.
    for (int page = 1; page < m_doc.Pages(); ++page) {
        const int y = grid.top() + page * m_doc.LinesPerPage() * m_cell.height();
        p.drawLine(grid.left(), y, grid.right(), y);
    }
}

void CReportView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The buttons are child widgets, not painted content, so each one is placed again from its cell
// and the current scroll values, and the deltas are ignored.
void CReportView::scrollContentsBy(int, int)
{
    for (auto& [button, entry] : m_buttons)
        placeButton(button, *entry);
    viewport()->update();
}

QPoint CReportView::PlaceAt(const QPoint& point) const
{
    // Integer division maps a pixel to its cell. With 8-pixel cells and no scroll, x 0 to 7 is
    // column 0 and x 8 is column 1.
    return QPoint((point.x() + horizontalScrollBar()->value()) / m_cell.width(),
                  (point.y() + verticalScrollBar()->value()) / m_cell.height());
}

bool CReportView::InsideGrid(const QPoint& place) const
{
    // Places are 0-based: the column must be below Width and the line below TotalLines.
    return place.x() >= 0 && place.y() >= 0 && place.x() < m_doc.Width() && place.y() < m_doc.TotalLines();
}

ReportEntryButton* CReportView::ButtonFor(const ReportItem* entry) const
{
    for (const auto& [button, e] : m_buttons)
        if (e == entry)
            return button;
    return nullptr;
}

ReportItem* CReportView::entryOf(QObject* button) const
{
    // The cast only serves the map lookup; an object that is not one of this view's buttons simply
    // finds nothing.
    const auto it = m_buttons.find(static_cast<ReportEntryButton*>(button));
    return it == m_buttons.end() ? nullptr : it->second;
}

ReportItem* CReportView::FocusedEntry() const
{
    // The entry focused last, while it is still shown; the focus itself leaves with a menu or
    // a dialog.
    for (const auto& [button, entry] : m_buttons)
        if (entry == m_current)
            return entry;
    return nullptr;
}

void CReportView::FocusEntry(const ReportItem* entry)
{
    // An entry with no button in this view is ignored, and m_current keeps its old value.
    if (ReportEntryButton* button = ButtonFor(entry)) {
        m_current = entry;
        button->setFocus();
        ensureWidgetVisible(button);
    }
}

void CReportView::ensureWidgetVisible(ReportEntryButton* button)
{
    // When the button sticks out on an axis, the view scrolls so the button's left or top edge
    // lands on the viewport edge.
    const QRect r = button->geometry();
    if (r.left() < 0 || r.right() > viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.left());
    if (r.top() < 0 || r.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + r.top());
}

bool CReportView::eventFilter(QObject* watched, QEvent* event)
{
    // Events for anything other than an entry button go to the base filter unchanged.
    ReportItem* entry = entryOf(watched);
    if (!entry)
        return QAbstractScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The status bar shows the line and column 1-based.
        m_current = entry;
        m_services.ui.SetStatusText(velquist::Format("Line: %3.3d  Col: %3.3d", entry->line + 1, entry->column + 1));
        CommandStatesChanged();
        break;
    case QEvent::ContextMenu: {
        auto* e = static_cast<QContextMenuEvent*>(event);
        // The button-local point is mapped into viewport coordinates, because ContextMenuAt
        // hit-tests against button geometries there.
        if (QMenu* menu = ContextMenuAt(static_cast<QWidget*>(watched)->mapTo(viewport(), e->pos()))) {
            menu->exec(e->globalPos());
            menu->deleteLater();
        }
        // The event is consumed even when no menu appears, so it does not travel on to the parent
        // widgets.
        return true;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        // A drag starts only once the left button has moved the platform's drag distance, so
        // ordinary clicks still reach the button.
        if ((move->buttons() & Qt::LeftButton) &&
            (move->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            startDrag(static_cast<ReportEntryButton*>(watched), *entry);
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab, Backtab and Space are left to the button for moving the focus and clicking; every
        // other key goes to the view's handler.
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Space) {
            keyPressEvent(key); // the view's keys: Insert, Delete, Enter
            return true;
        }
        break;
    }
    default: break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

QMenu* CReportView::ContextMenuAt(const QPoint& point)
{
    // An entry button under the point wins, and it is focused so the menu's commands act on that
    // entry.
    for (const auto& [button, entry] : m_buttons) {
        if (!button->geometry().contains(point))
            continue;
        FocusEntry(entry);
        auto* menu = new QMenu(this);
        menu->addAction("&Properties...", this, &CReportView::OnEdit);
        menu->addAction("Cu&t", this, &CReportView::OnEditCut);
        menu->addAction("&Copy", this, &CReportView::OnEditCopy);
        return menu;
    }
    const QPoint place = PlaceAt(point);
    if (!InsideGrid(place))
        return nullptr;
    // The cell is kept in a member because the menu actions run after exec returns.
    m_clicked = place;
    auto* menu = new QMenu(this);
    menu->addAction("&Insert New Here...", this, [this] { InsertNewAt(m_clicked); });
    QAction* paste = menu->addAction("&Paste Here", this, [this] { PasteAt(m_clicked); });
    paste->setEnabled(CanPaste());
    menu->addSeparator();
    // This disabled item only shows the 1-based cell that was clicked.
    menu->addAction(QString::fromStdString(velquist::Format("{Line %d, Col %d}", place.y() + 1, place.x() + 1)))
        ->setEnabled(false);
    return menu;
}

void CReportView::contextMenuEvent(QContextMenuEvent* event)
{
    // The event position is in the scroll area's coordinates, while ContextMenuAt expects viewport
    // coordinates.
    if (QMenu* menu = ContextMenuAt(viewport()->mapFrom(this, event->pos()))) {
        menu->exec(event->globalPos());
        menu->deleteLater();
    }
}

void CReportView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Insert: OnInsertNew(); return;
    case Qt::Key_Delete:
        if (FocusedEntry())
            OnDelete();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FocusedEntry())
            OnEdit();
        return;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void CReportView::startDrag(ReportEntryButton* button, ReportItem& entry)
{
    // The entry stays in the report while it is dragged: a drop here moves it as one undoable
    // step, a drop in another report's window takes it out of this one.
    const ReportItem dragged = entry;
    // m_dragged marks the entry during the nested drag loop; dropEvent clears it to signal that
    // this view handled the drop.
    m_dragged = &entry;
    auto* drag = new QDrag(this);
    drag->setMimeData(MimeFor(entry));
    // exec blocks until the drop ends, and a rebuild may happen meanwhile. The steps after it
    // therefore use the saved copy's line and column, and they check the button again.
    const Qt::DropAction done = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    const bool droppedHere = m_dragged == nullptr;
    m_dragged = nullptr;
    // The pressed look is released only if the button still belongs to this entry, meaning no
    // rebuild replaced it.
    if (ButtonFor(&entry) == button)
        button->setDown(false);
    // A move that ended in another window removes the entry here as one undoable Move. The entry
    // is found again by its original cell.
    if (done == Qt::MoveAction && !droppedHere)
        if (ReportItem* still = m_doc.FindEntryAt(dragged.line, dragged.column))
            change(*still, std::nullopt, "Move");
}

bool CReportView::canDropAt(const QPoint& point) const
{
    // The dragged entry's own button does not block, so it can be dropped back onto itself.
    for (const auto& [button, entry] : m_buttons)
        if (entry != m_dragged && button->geometry().contains(point))
            return false;
    return InsideGrid(PlaceAt(point));
}

void CReportView::dragEnterEvent(QDragEnterEvent* event)
{
    // Entry data or any plain text is accepted here; whether the cell is free is decided on each
    // move.
    if (event->mimeData()->hasFormat(kClipboardFormat) || event->mimeData()->hasText())
        event->acceptProposedAction();
}

void CReportView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!canDropAt(point)) {
        event->ignore();
        return;
    }
    const QPoint place = PlaceAt(point);
    m_services.ui.SetStatusText(velquist::Format("Line: %3.3d  Col: %3.3d", place.y() + 1, place.x() + 1));
    // Move, or copy with Ctrl held.
    event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void CReportView::dropEvent(QDropEvent* event)
{
    const QPoint point = event->position().toPoint();
    const Qt::DropAction action = (event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
    // m_dragged is passed along, so a drop from this view's own drag becomes a move instead of a
    // copy.
    if (!canDropAt(point) || !DropAt(PlaceAt(point), event->mimeData(), action, m_dragged)) {
        event->ignore();
        return;
    }
    if (m_dragged)
        m_dragged = nullptr; // tells startDrag that the drop was handled here
    event->setDropAction(action);
    event->accept();
}

std::optional<ReportItem> CReportView::entryFromDrop(const QMimeData* data, const QPoint& place) const
{
    // Entry data keeps all of its fields and takes only the new line and column.
    if (auto copied = EntryFrom(data))
        return ReportItem(*copied, place.y(), place.x());
    if (data && data->hasText()) {
        QString text = data->text();
        // Line breaks become spaces so the text stays on one line. The text is then encoded to the
        // report's character set and cut to kMaxTextLength.
        text.replace('\r', ' ').replace('\n', ' ');
        return ReportItem(place.y(), place.x(),
                          velquist::CharacterSet::EncodeFromUtf8(m_doc.CharacterSet(), text.toStdString())
                              .substr(0, ReportItem::kMaxTextLength));
    }
    return std::nullopt;
}

bool CReportView::DropAt(const QPoint& place, const QMimeData* data, Qt::DropAction action,
                         const ReportItem* draggedHere)
{
    // An occupied cell is acceptable only when it holds the dragged entry itself.
    const ReportItem* there = m_doc.FindEntryAt(place.y(), place.x());
    if (!InsideGrid(place) || (there && there != draggedHere))
        return false;
    if (draggedHere && action == Qt::MoveAction) {
        if (there == draggedHere)
            return true; // put back where it was
        // The new value is a copy of the dragged entry at the new line and column, and the command
        // swaps it for the old one.
        ReportItem moved(*draggedHere, place.y(), place.x());
        change(*draggedHere, moved, "Move");
        return true;
    }
    if (there)
        return false; // a copy onto the dragged entry itself
    std::optional<ReportItem> entry = entryFromDrop(data, place);
    if (!entry)
        return false;
    change(std::nullopt, *entry, "Drop");
    return true;
}

void CReportView::change(std::optional<ReportItem> before, std::optional<ReportItem> after, const QString& text)
{
    // QUndoStack::push runs the command's redo, so the document is edited by the command rather
    // than here.
    m_undo.push(new ReportEntryCommand(m_doc, std::move(before), std::move(after), text));
}

void CReportView::OnInsertNew() { InsertNewAt(QPoint(0, 0)); }

void CReportView::InsertNewAt(const QPoint& place)
{
    // The new entry joins the report only when its dialog ends with OK.
    ReportItem entry(place.y(), place.x(), "New Item");
    // A missing hook or a Cancel leaves the report untouched.
    if (!editEntry || !editEntry(entry))
        return;
    change(std::nullopt, entry, "Insert");
}

void CReportView::OnEdit()
{
    if (ReportItem* entry = FocusedEntry())
        EditEntry(*entry);
}

void CReportView::EditEntry(ReportItem& entry)
{
    // The edit works on a copy, so Cancel changes nothing and the command holds both the old and
    // new versions.
    ReportItem edited = entry;
    if (!editEntry || !editEntry(edited))
        return;
    // A value whose data item has an option list prints the option's text.
    edited.Resolve(m_doc.Catalogue());
    if (edited.itemType == ReportItem::DataValue && edited.dataItem && edited.dataItem->HasOptions())
        edited.itemType = ReportItem::DataValueText;
    change(entry, edited, "Edit");
}

void CReportView::OnDelete()
{
    if (ReportItem* entry = FocusedEntry())
        change(*entry, std::nullopt, "Delete");
}

QMimeData* CReportView::MimeFor(const ReportItem& entry)
{
    // The entry is stored in the archive format under the view's own MIME type, and its text is
    // added as plain text for other applications.
    velquist::ArchiveWriter ar;
    entry.Store(ar);
    const auto bytes = ar.take();
    auto* data = new QMimeData;
    data->setData(kClipboardFormat, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    data->setText(QString::fromStdString(entry.text));
    return data;
}

std::optional<ReportItem> CReportView::EntryFrom(const QMimeData* data)
{
    if (!data || !data->hasFormat(kClipboardFormat))
        return std::nullopt;
    const QByteArray bytes = data->data(kClipboardFormat);
    // Data under the entry format that fails to load gives no entry instead of letting the archive
    // error escape.
    try {
        velquist::ArchiveReader ar(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
        ReportItem entry;
        entry.Load(ar, nullptr);
        return entry;
    } catch (const velquist::ArchiveError&) {
        return std::nullopt;
    }
}

void CReportView::OnEditCopy()
{
    if (const ReportItem* entry = FocusedEntry())
        QApplication::clipboard()->setMimeData(MimeFor(*entry));
}

void CReportView::OnEditCut()
{
    if (ReportItem* entry = FocusedEntry()) {
        QApplication::clipboard()->setMimeData(MimeFor(*entry));
        // The clipboard receives its copy before the entry is removed.
        change(*entry, std::nullopt, "Cut");
    }
}

bool CReportView::CanPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && (data->hasFormat(kClipboardFormat) || data->hasText());
}

// PlaceAt(0,0) is the top-left cell currently visible, so where a paste lands depends on the
// scroll position.
void CReportView::OnEditPaste() { PasteAt(PlaceAt(QPoint(0, 0))); }

void CReportView::PasteAt(const QPoint& place)
{
    // A paste never overwrites an entry; an occupied cell only shows a message.
    if (m_doc.FindEntryAt(place.y(), place.x())) {
        m_services.ui.MessageBox(kPasteOverText);
        return;
    }
    std::optional<ReportItem> entry = entryFromDrop(QApplication::clipboard()->mimeData(), place);
    if (entry)
        change(std::nullopt, *entry, "Paste");
}

void CReportView::OnOptions()
{
    CReportOptionsDlg dlg(m_doc, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Cell metrics and button text depend on the character set, so the font is made again before
    // the views update.
    if (dlg.Apply(m_doc))
        makeFont(); // the character set changed
    // The report is marked modified and redrawn after any OK, even if no field was changed.
    m_doc.SetModifiedFlag(true);
    m_doc.UpdateAllViews();
}

void CReportView::OnDumpReport()
{
    velquist::TargetChooser chooser = transferChooser();
    CProgressWnd progress(window());
    progress.Hide();
    const auto outcome = velquist::ReportTransfer(chooser, m_services.ui).DumpToDevice(m_doc, selectReport, progress);
    progress.Hide();
    if (outcome == velquist::TransferOutcome::Complete)
        m_services.ui.MessageBox(kDownloadedText);
}

void CReportView::OnReadReport()
{
    // The report read arrives in a new document of its own, kept only when the read succeeds.
    CMainFrame* frame = CMainFrame::Instance();
    // The report template row is looked up by a sample file name.
    const DocumentTemplate* row = frame ? frame->templates().ForPath("report.RPX") : nullptr;
    if (!row)
        return;
    auto* doc = static_cast<CReport*>(frame->NewDocument(*row));
    // The new document's window is taken as the current sub-window right after NewDocument, and it
    // is closed again if the read fails.
    QMdiSubWindow* window = doc ? frame->mdiArea()->currentSubWindow() : nullptr;
    if (!window)
        return;
    velquist::TargetChooser chooser = transferChooser();
    velquist::TransferOutcome outcome;
    {
        CProgressWnd progress(frame);
        progress.Hide();
        outcome = velquist::ReportTransfer(chooser, m_services.ui).ReadFromDevice(*doc, selectReport, progress);
    }
    if (outcome != velquist::TransferOutcome::Complete) {
        doc->SetModifiedFlag(false); // nothing worth keeping: close without asking
        window->close();
        return;
    }
    doc->UpdateAllViews();
    frame->mdiArea()->setActiveSubWindow(window);
    doc->SetModifiedFlag(true); // it has no file yet
}

// --- Printing ---------------------------------------------------------------------------------

bool CReportView::Render(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The C locale keeps the month name in English whatever the system language.
    const QString when = QLocale::c().toString(QDateTime::currentDateTime(), "MMMM dd, yyyy HH:mm");
    const QFontMetrics headingMetrics(painter.font(), &device);
    painter.drawText(0, headingMetrics.ascent(),
                     QStringLiteral("%1 Sample - Printed %2 ").arg(QString::fromStdString(m_doc.Title()), when));
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font, &device);
    const int pageHeight = painter.window().height();
    // The listing starts two heading lines down, which leaves one blank line under the heading.
    int y = 2 * headingMetrics.height();
    for (const std::string& line : velquist::ReportListing::SamplePrintout(m_doc)) {
        // A new page begins when the next line would not fit; later pages start at y 0 with no
        // heading.
        if (y + metrics.height() > pageHeight) {
            device.newPage();
            y = 0;
        }
        painter.drawText(0, y + metrics.ascent(), shown(line));
        y += metrics.height();
    }
    return painter.end();
}

bool CReportView::PrintTo(QPrinter& printer, bool) { return Render(printer); }

void CReportView::OnFilePrint()
{
    // An unsaved report has no path, so no PDF name is suggested.
    const QString pdf =
        m_doc.PathName().empty() ? QString() : PrintRun::PdfPathFor(QString::fromStdString(m_doc.PathName().string()));
    PrintDialogs::Print(this, QString::fromStdString(m_doc.Title()), pdf,
                        [this](QPagedPaintDevice& device) { return Render(device); });
}

void CReportView::OnFilePrintPreview()
{
    PrintDialogs::Preview(this, [this](QPagedPaintDevice& device) { return Render(device); });
}

// --- Commands of the main window ---------------------------------------------------------------

bool CReportView::CanRun(Command command) const
{
    switch (command) {
    case Command::EditCut:
    case Command::EditCopy:
    case Command::ReportEditItem: return FocusedEntry() != nullptr;
    case Command::EditPaste: return CanPaste();
    case Command::ReportInsert:
    case Command::ReportOptions:
    case Command::FilePrint:
    case Command::FilePrintPreview: return true;
    case Command::ReportRead:
    // Transfers need at least one open configuration document in the main window.
    case Command::ReportDump: return hasTransferTarget && hasTransferTarget();
    default: return false;
    }
}

void CReportView::Run(Command command)
{
    // Commands that are unavailable at this moment do nothing, even when they are invoked
    // directly.
    if (!CanRun(command))
        return;
    switch (command) {
    case Command::EditCut: OnEditCut(); break;
    case Command::EditCopy: OnEditCopy(); break;
    case Command::EditPaste: OnEditPaste(); break;
    case Command::ReportInsert: OnInsertNew(); break;
    case Command::ReportEditItem: OnEdit(); break;
    case Command::ReportRead: OnReadReport(); break;
    case Command::ReportDump: OnDumpReport(); break;
    case Command::ReportOptions: OnOptions(); break;
    case Command::FilePrint: OnFilePrint(); break;
    case Command::FilePrintPreview: OnFilePrintPreview(); break;
    default: break;
    }
}
