#pragma once

#include "retrieval/LogKind.h"
#include "ui/TransferOutcome.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velquist {

class CDocument;
class CTarn3Doc;
class DeviceConnection;
class LogFileWriter;
class MiniProtocol;
class PortRegistry;
class ProfileFile;
class Progress;

// Reads one of the controller's logs (transactions with their batches and bay totals, events,
// the audit trail) over binary messages, newest entry first, into a text file, through a
// configuration document's port: the device check, the count from two range requests per
// unit (an arm, or a bay), the file chosen by the person, a progress window with Cancel, and
// at the end the file handed to the desktop.
//
// An entry whose request fails gets no line and the download goes on; when it ends, the
// person is told how many entries (and batch or bay records) could not be read, which logs
// could not be counted and which of the entries asked for the log does not hold, and the
// download does not count as complete.
class LogDownload {
public:
    static constexpr const char* kNotResponding = "Tarnvale III not responding";
    static constexpr const char* kFileFilter = "Text files (*.txt);;All files (*)";
    // The spreadsheet workbook that takes a transaction file (not part of this program).
    static constexpr const char* kTemplateWorkbook = "VelquistDataTemplate.xls";

    struct Options {
        // The file to write; the save dialog asks when there is none.
        std::optional<std::filesystem::path> file;
        // Only the sequence numbers from..to of what each log holds.
        std::optional<std::uint32_t> from;
        std::optional<std::uint32_t> to;
        // The transaction log as CSV with a header row (TransactionCsv) instead of lines.
        bool csv = false;
        // Hand the file to the desktop at the end: a transaction file to the template
        // workbook when one lies in `templateFolder` and a program opens it, otherwise the file
        // itself with its default program.
        bool openWhenDone = true;
        std::filesystem::path templateFolder;
        // Where the full path of a transaction file is kept for the workbook ("LogFileName").
        const ProfileFile* settings = nullptr;
    };

    LogDownload(CTarn3Doc& doc, PortRegistry& ports) : m_doc(doc), m_ports(ports) {}

    TransferOutcome Run(LogKind::Id id, Progress& progress, const Options& options);

    // The document's path without its extension, then the log's suffix: SITE.T3X gives
    // SITE-EventLog.txt in the same folder. Only the file name's last dot counts.
    static std::filesystem::path DefaultFileName(const CDocument& doc, const LogKind& kind);

    // What the last run did.
    const std::filesystem::path& File() const { return m_file; }
    long long EntriesWritten() const { return m_written; }
    long long EntriesFailed() const { return m_failedEntries; }
    long long RecordsFailed() const { return m_failedRecords; }
    // The closing summary, empty when everything asked for was read.
    std::string Summary() const;

private:
    // One log to read: an arm's or a bay's transactions, or the controller's events or audit
    // trail (no name). `first`..`last` is what will be read.
    struct Unit {
        std::string name;
        std::string heading;
        int address = 0;
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        long long count = 0;
    };

    std::vector<Unit> transactionUnits(DeviceConnection& connection);
    void countUnit(Unit& unit, MiniProtocol& port);
    // One end of a log: its sequence number, an empty log, or no usable answer.
    struct RangeEnd {
        enum State { Read, Empty, Failed } state;
        std::uint32_t sequence;
    };
    RangeEnd rangeEnd(const Unit& unit, MiniProtocol& port, int end);
    std::string whose(const Unit& unit) const;
    void limit(Unit& unit, std::uint32_t oldest, std::uint32_t newest);
    // Reads one entry (and a transaction's records) and writes its lines; false when the
    // person interrupted the exchange.
    bool readEntry(const Unit& unit, std::uint32_t sequence, MiniProtocol& port, LogFileWriter& out);
    bool readTransaction(const Unit& unit, std::uint32_t sequence, MiniProtocol& port, LogFileWriter& out);
    void handOver(const std::filesystem::path& file);

    CTarn3Doc& m_doc;
    PortRegistry& m_ports;
    const LogKind* m_kind = nullptr;
    Options m_options;
    std::filesystem::path m_file;
    long long m_total = 0;
    long long m_written = 0;
    long long m_failedEntries = 0;
    long long m_failedRecords = 0;
    bool m_interrupted = false;
    std::vector<std::string> m_notes;
};

} // namespace velquist
