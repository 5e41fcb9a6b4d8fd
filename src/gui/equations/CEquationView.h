#pragma once

#include "app/CommandTarget.h"

#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <optional>

class QMimeData;
class QPagedPaintDevice;
class QPrinter;
struct AppServices;

namespace velquist {
class CEquation;
class CEquationDoc;
class TargetChooser;
} // namespace velquist

// The window of an equation set: one row per line in execution order, showing the line's
// display text ("?" for a line that no longer validates in its set). Lines are edited in the
// "Edit Equation Line" dialog, moved, cut and pasted, printed, and the set is read from or
// sent to a controller. One window per set.
class CEquationView : public QTreeWidget, public CommandTarget {
    Q_OBJECT
public:
    static constexpr const char* kClipboardFormat = "VelquistEquationItem";
    static constexpr const char* kMaxLinesText = "Cannot add any more equation lines... maximum reached";
    static constexpr const char* kDownloadedText = "Equation set downloaded successfully";
    static constexpr int kColumnWidth = 1500;
    // An UpdateAllViews hint naming one line: kHintLine + its position.
    static constexpr int kHintLine = 1;

    CEquationView(velquist::CEquationDoc& doc, AppServices& services, QWidget* parent = nullptr);
    ~CEquationView() override;

    velquist::CEquationDoc& document() const { return m_doc; }

    // Fills the list from the document (also on every update without a hint).
    void OnInitialUpdate();
    void OnUpdate(int hint);
    // The selected row, or -1.
    int SelectedRow() const;
    void SelectRow(int row);

    // Opens the line dialog on a line; true on OK with the line changed. Tests replace it.
    std::function<bool(velquist::CEquation& line)> editLine;
    // Where the transfers go; by default the main window's open configurations.
    std::function<velquist::TargetChooser()> transferChooser;
    // Whether a configuration is open for the transfers to go to.
    std::function<bool()> hasTransferTarget;

    void OnInsertNew();
    void OnDelete();
    void OnEdit();
    void OnMoveUp();
    void OnMoveDown();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnReadEquations();
    void OnDumpEquations();
    void OnOptions();
    void OnFilePrint();
    void OnFilePrintPreview();
    bool CanPaste() const;
    // The first line (0-based) that no longer validates in the set, or -1.

    // The clipboard's form of a line: every field and the text, by value.
    static QMimeData* MimeFor(const velquist::CEquation& line);
    static std::optional<velquist::CEquation> LineFrom(const QMimeData* data);

    // "%s - Printed %s ": the title and "December 13, 2026 10:05".
    QString PrintHeading() const;
    QStringList PrintRows() const;
    // One row per text line in the device's default font, the heading on the first page only;
    // a page holds 55 line heights. False when the device cannot be painted on.
    static bool Render(QPagedPaintDevice& device, const QString& heading, const QStringList& rows);

    bool CanRun(Command command) const override;
    void Run(Command command) override;
    // The set has one window.
    bool AllowsNewWindow() const override { return false; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool refuseAtLimit();
    // Puts a line after the selected row (first when none), in the list and the document.
    void insertLine(const velquist::CEquation& line);
    void swapWithNext(int row);
    void changed();
    QString rowText(const velquist::CEquation& line) const;
    QString defaultPdfPath() const;

    velquist::CEquationDoc& m_doc;
    AppServices& m_services;
    int m_observer = 0;
    bool m_ownUpdate = false;
};
