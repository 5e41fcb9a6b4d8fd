#pragma once

#include "reports/ReportItem.h"

#include <QUndoCommand>

#include <optional>

namespace velquist {
class CReport;
}

// One undoable change of a report's entries, by value: an entry added (no `before`), removed
// (no `after`) or replaced (an edit or a move). Entries are found by their place, which the
// item dialog and the paste and drop rules keep unique.
class ReportEntryCommand : public QUndoCommand {
public:
    ReportEntryCommand(velquist::CReport& report, std::optional<velquist::ReportItem> before,
                       std::optional<velquist::ReportItem> after, const QString& text);

    void redo() override;
    void undo() override;

private:
    void apply(const std::optional<velquist::ReportItem>& from, const std::optional<velquist::ReportItem>& to);

    velquist::CReport& m_report;
    std::optional<velquist::ReportItem> m_before;
    std::optional<velquist::ReportItem> m_after;
};
