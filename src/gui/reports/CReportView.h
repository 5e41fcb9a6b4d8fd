#pragma once

#include "app/PrintTarget.h"
#include "app/CommandTarget.h"
#include "reports/ReportItem.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QUndoStack>

#include <functional>
#include <map>
#include <optional>

class QMenu;
class QMimeData;
class QPagedPaintDevice;
class QPrinter;
class ReportEntryButton;
struct AppServices;

namespace velquist {
class CReport;
class TargetChooser;
} // namespace velquist

// The layout of a report definition: its character grid on light grey in the report's display
// font, every entry a small button at its line and column. Entries are inserted, edited in
// the item dialog, deleted, cut, copied and pasted (the "VelquistReportEntry" format or plain
// text), and every change can be undone (Ctrl+Z) and redone (Ctrl+Y): technicians lay out a
// ticket by trial and error. One window per report.
class CReportView : public QAbstractScrollArea, public CommandTarget, public PrintTarget {
    Q_OBJECT
public:
    static constexpr const char* kClipboardFormat = "VelquistReportEntry";
    static constexpr const char* kPasteOverText =
        "Cannot paste over existing item- there is already an item at view origin (top-left).";
    static constexpr const char* kDownloadedText = "Report downloaded successfully";
    static constexpr unsigned kGridColour = 0xC0C0C0;

    CReportView(velquist::CReport& doc, AppServices& services, QWidget* parent = nullptr);
    ~CReportView() override;

    velquist::CReport& document() const { return m_doc; }
    QUndoStack& undoStack() { return m_undo; }

    // The size of one character cell: the text "M" in the report's font.
    QSize CellSize() const { return m_cell; }
    // The cell (column, line) under a point of the viewport.
    QPoint PlaceAt(const QPoint& viewportPoint) const;
    bool InsideGrid(const QPoint& place) const;
    // The button of an entry of the report, or null.
    ReportEntryButton* ButtonFor(const velquist::ReportItem* entry) const;
    // The entry whose button has the focus, or null.
    velquist::ReportItem* FocusedEntry() const;
    void FocusEntry(const velquist::ReportItem* entry);

    // The item dialog on a copy of an entry; true on OK. Tests replace it.
    std::function<bool(velquist::ReportItem& entry)> editEntry;
    // "Select Report"; tests replace it.
    std::function<std::optional<int>()> selectReport;
    // Where the transfers go; by default the main window's open configurations.
    std::function<velquist::TargetChooser()> transferChooser;
    std::function<bool()> hasTransferTarget;

    // The view's menu for a right click at a viewport point: the entry's menu on an entry,
    // the grid's ("Insert New Here", "Paste Here", "{Line n, Col n}") inside the grid, and none
    // past it.
    QMenu* ContextMenuAt(const QPoint& viewportPoint);

    void OnInsertNew(); // at line 1, column 1
    void InsertNewAt(const QPoint& place);
    void OnEdit();
    void EditEntry(velquist::ReportItem& entry);
    void OnDelete();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste(); // at the view's top-left cell
    void PasteAt(const QPoint& place);
    bool CanPaste() const;
    void OnReadReport();
    void OnDumpReport();
    void OnOptions();
    void OnFilePrint();
    void OnFilePrintPreview();

    // The sample printout: "<title> Sample - Printed <time> " at the top left, then the
    // report's lines as the controller would print them (each entry's sample text at its
    // line and column) in the report's display font, a new page where a page is full.
    bool Render(QPagedPaintDevice& device) const;
    bool PrintTo(QPrinter& printer, bool selectionOnly) override;

    // A drop of entry data or text on a cell: moves `draggedHere` (an entry of this report
    // being dragged) with the move action, else adds a copy (the entry format) or a user text
    // (plain text). False, with nothing changed, outside the grid or onto another entry.
    bool DropAt(const QPoint& place, const QMimeData* data, Qt::DropAction action,
                const velquist::ReportItem* draggedHere);

    // The clipboard's form of an entry: its fields and text, by value.
    static QMimeData* MimeFor(const velquist::ReportItem& entry);
    static std::optional<velquist::ReportItem> EntryFrom(const QMimeData* data);

    bool CanRun(Command command) const override;
    void Run(Command command) override;
    bool AllowsNewWindow() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void makeFont();
    void rebuild();
    void ensureWidgetVisible(ReportEntryButton* button);
    void startDrag(ReportEntryButton* button, velquist::ReportItem& entry);
    // Whether a drag may end at a viewport point (inside the grid, not on another entry).
    bool canDropAt(const QPoint& viewportPoint) const;
    std::optional<velquist::ReportItem> entryFromDrop(const QMimeData* data, const QPoint& place) const;
    void placeButton(ReportEntryButton* button, const velquist::ReportItem& entry) const;
    void updateScrollBars();
    void change(std::optional<velquist::ReportItem> before, std::optional<velquist::ReportItem> after,
                const QString& text);
    velquist::ReportItem* entryOf(QObject* button) const;
    QString shown(const std::string& bytes) const;

    velquist::CReport& m_doc;
    AppServices& m_services;
    QUndoStack m_undo;
    QFont m_font;
    QSize m_cell{8, 16};
    std::map<ReportEntryButton*, velquist::ReportItem*> m_buttons;
    QPoint m_clicked; // the cell of the last right click on the grid
    const velquist::ReportItem* m_current = nullptr; // the entry that had the focus last
    const velquist::ReportItem* m_dragged = nullptr; // the entry this view is dragging
    QPoint m_pressAt; // where the mouse went down on an entry
    int m_observer = 0;
};
