/*
 * Applies a recorded entry change to a report in either direction. Redo goes from before to after
 * and undo the reverse. Each step removes the entry found at the old place, then adds a resolved
 * copy of the new value.
 */
#include "reports/ReportEntryCommand.h"

#include "reports/CReport.h"

#include <memory>

ReportEntryCommand::ReportEntryCommand(velquist::CReport& report, std::optional<velquist::ReportItem> before,
                                       std::optional<velquist::ReportItem> after, const QString& text)
    : QUndoCommand(text), m_report(report), m_before(std::move(before)), m_after(std::move(after))
{
}

void ReportEntryCommand::redo() { apply(m_before, m_after); }

void ReportEntryCommand::undo() { apply(m_after, m_before); }

void ReportEntryCommand::apply(const std::optional<velquist::ReportItem>& from,
                               const std::optional<velquist::ReportItem>& to)
{
    // If no entry is at the old place, nothing is removed and the step goes on.
    if (from)
        if (velquist::ReportItem* there = m_report.FindEntryAt(from->line, from->column))
            m_report.RemoveEntry(*there);
    if (to) {
        // A fresh copy is made each time, so the stored value stays whole for any number of undo
        // and redo steps.
        auto entry = std::make_unique<velquist::ReportItem>(*to);
        entry->Resolve(m_report.Catalogue());
        m_report.AddEntry(std::move(entry));
    } else {
        // Only the removal path updates the views here; the add path makes no update call of its
        // own.
        m_report.UpdateAllViews();
    }
    m_report.SetModifiedFlag(true);
}
