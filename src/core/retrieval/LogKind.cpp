/*
 * Maps each log Id to a fixed row of its range and entry functions, file suffix and the texts
 * shown during a download.
 */
#include "retrieval/LogKind.h"

namespace velquist {

const LogKind& LogKind::Of(Id id)
{
    // clang-format off
    static const LogKind kinds[] = {
        {Transactions, 5, 4, "-TransLog.txt", "Select file to store transaction log data",
         "Transferring Transaction Log entries...", "Reading %d transactions",
         "No logged transactions available to download", "transaction", "transactions"},
        {Events, 3, 2, "-EventLog.txt", "Select file to store event log data",
         "Transferring Event Log entries...", "Reading %d Event log entries",
         "No event entries available to download", "event log entry", "event log entries"},
        {Audit, 7, 6, "-AuditLog.txt", "Select file to store audit trail log data",
         "Transferring Audit trail log entries...", "Reading %d Audit trail log entries",
         "No audit log entries available to download", "audit trail entry", "audit trail entries"},
    };
    // clang-format on
    return kinds[id];
}

} // namespace velquist
