/*
 * Downloads one controller log into a text file. Run identifies the device, builds the units to
 * read and counts each one with an oldest and a newest range request, cut to the requested
 * from..to. It then reads every counted sequence, newest first. The helpers share the per-run
 * state that Run resets: kind, options, counters, notes and the interrupted flag. Summary turns
 * the counters and notes into the closing message, and that message also decides whether the run
 * counts as complete.
 */
#include "retrieval/LogDownload.h"

#include "comm/CommStatus.h"
#include "comm/MiniProtocol.h"
#include "document/CTarn3Doc.h"
#include "platform/ProfileFile.h"
#include "platform/SettingsKeys.h"
#include "retrieval/LogFileWriter.h"
#include "retrieval/LogLines.h"
#include "retrieval/LogRecord.h"
#include "retrieval/LogRequest.h"
#include "retrieval/TransactionCsv.h"
#include "text/Format.h"
#include "transfer/DeviceConnection.h"
#include "transfer/LinePump.h"
#include "ui/Progress.h"
#include "ui/Ui.h"

#include <algorithm>
#include <climits>

namespace velquist {

namespace {

constexpr int kBayCommandOffset = 3; // the letters of "BA AABB..." start here

std::string plural(long long n, const char* one, const char* many) { return Format("%lld %s", n, n == 1 ? one : many); }

// One request and its reply. The replies of a log's requests repeat only their first five
// bytes, so a reply that comes after its time-out would pass for the next request's: it is
// awaited once more, and then answers its own request.
BinaryReply exchange(MiniProtocol& port, int address, const std::vector<std::uint8_t>& request)
{
    BinaryReply reply = port.ExchangeBinary(address, request);
    // There is only one extra wait; a second time-out, or any other status, is returned as it is.
    if (reply.status == CommStatus::Timeout)
        reply = port.AwaitBinaryReply();
    return reply;
}

} // namespace

std::filesystem::path LogDownload::DefaultFileName(const CDocument& doc, const LogKind& kind)
{
    // A document never saved has no path, so its title is used and the name has no folder unless
    // the title holds one.
    std::filesystem::path path = doc.PathName().empty() ? std::filesystem::path(doc.Title()) : doc.PathName();
    std::string name = path.filename().string();
    // Only the last dot is cut, so "SITE.V2.T3X" becomes "SITE.V2"; a name without a dot is kept
    // whole.
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return path.parent_path() / (name + kind.fileSuffix);
}

std::string LogDownload::whose(const Unit& unit) const
{
    // The lower-case "the" lets countUnit capitalise the phrase by replacing its first letter.
    return unit.name.empty() ? std::string("the log") : "the log of " + unit.name;
}

std::vector<LogDownload::Unit> LogDownload::transactionUnits(DeviceConnection& connection)
{
    std::vector<Unit> units;
    const int bays = m_doc.BaysInUse();
    // Without bays, each configured arm is its own unit, and one arm is tried even when none is
    // configured.
    if (bays == 0) {
        for (int arm = 0; arm < std::max(1, m_doc.ConfiguredArms()); ++arm)
            units.push_back({Format("Arm %d", arm + 1), LogLines::ArmHeading(arm + 1), m_doc.ArmAddress(arm)});
        return units;
    }
    // The controller tells which bay each arm belongs to: one letter per arm.
    std::array<int, 2> bayAddress{0, 0};
    const std::optional<std::string> answer = connection.SendCommand("BA", m_doc.BaseAddress());
    // No answer, or one no longer than the prefix, leaves no letters, so no bay finds an arm
    // below.
    const std::string letters =
        answer && answer->size() > kBayCommandOffset ? answer->substr(kBayCommandOffset) : std::string();
    for (std::size_t arm = 0; arm < letters.size() && arm < std::size_t(CTarn3Doc::kArms); ++arm) {
        // Each bay keeps the address of its first arm in letter order. With two bays, "BA ABAB"
        // puts arm 1's address on bay A and arm 2's on bay B. A 'B' with one bay, or any other
        // letter, is ignored.
        const int bay = letters[arm] == 'A' ? 0 : letters[arm] == 'B' && bays == 2 ? 1 : -1;
        if (bay >= 0 && bayAddress[std::size_t(bay)] == 0)
            bayAddress[std::size_t(bay)] = m_doc.ArmAddress(int(arm));
    }
    for (int bay = 0; bay < bays; ++bay) {
        const char letter = char('A' + bay);
        if (bayAddress[std::size_t(bay)] == 0) {
            // No arm of the bay: the controller is told (arm 1 for bay A, arm 2 for bay B),
            // and the bay's transactions cannot be asked for.
            const int armAddress = m_doc.ArmAddress(bay);
            if (ComProtocol::ValidAddress(armAddress))
                connection.SendCommand(Format("MS %c", letter), armAddress);
            m_notes.push_back(Format("No arm is in Bay %c: its transactions were not read.", letter));
        }
        // A bay without an arm is still listed, with address 0. Its note is already made, which is
        // why countUnit notes a missing address only for names starting with "Arm".
        units.push_back({Format("Bay %c", letter), LogLines::BayHeading(letter), bayAddress[std::size_t(bay)]});
    }
    return units;
}

LogDownload::RangeEnd LogDownload::rangeEnd(const Unit& unit, MiniProtocol& port, int end)
{
    const BinaryReply reply = exchange(port, unit.address, LogRequest::Range(*m_kind, LogRequest::End(end)));
    // countUnit reads the flag after the oldest request, and Run reads it after each unit's count,
    // where it makes the outcome Cancelled.
    if (reply.status == CommStatus::Interrupted)
        m_interrupted = true;
    // A rejection says the log is empty; anything else that is not an answer is a failure.
    if (reply.Rejected())
        return {RangeEnd::Empty, 0};
    if (reply.Accepted())
        if (const auto sequence = LogRequest::ParseRange(reply.data))
            return {RangeEnd::Read, *sequence};
    return {RangeEnd::Failed, 0};
}

void LogDownload::countUnit(Unit& unit, MiniProtocol& port)
{
    // The count is reset first, so a unit that is skipped or cannot be counted adds 0 to the
    // total.
    unit.count = 0;
    if (!ComProtocol::ValidAddress(unit.address)) {
        if (unit.name.rfind("Arm", 0) == 0)
            m_notes.push_back(Format("%s has no address: its transactions were not read.", unit.name.c_str()));
        return;
    }
    const RangeEnd oldest = rangeEnd(unit, port, int(LogRequest::End::Oldest));
    if (m_interrupted)
        return;
    const RangeEnd newest = rangeEnd(unit, port, int(LogRequest::End::Newest));
    if (oldest.state == RangeEnd::Failed || newest.state == RangeEnd::Failed) {
        m_notes.push_back("T" + whose(unit).substr(1) + " could not be counted: its entries were not read.");
        return;
    }
    // An empty end, or a newest sequence below the oldest, leaves the count at 0 without a note.
    if (oldest.state == RangeEnd::Read && newest.state == RangeEnd::Read && newest.sequence >= oldest.sequence)
        limit(unit, oldest.sequence, newest.sequence);
}

void LogDownload::limit(Unit& unit, std::uint32_t oldest, std::uint32_t newest)
{
    std::uint32_t first = oldest, last = newest;
    const std::uint32_t from = m_options.from.value_or(0), to = m_options.to.value_or(UINT32_MAX);
    auto outside = [&](std::uint32_t a, std::uint32_t b) {
        m_notes.push_back(Format("Entries %lu to %lu are not in %s, which holds %lu to %lu.", (unsigned long)a,
                                 (unsigned long)b, whose(unit).c_str(), (unsigned long)oldest, (unsigned long)newest));
    };
    // These guards keep oldest - 1 and newest + 1 from wrapping: from < oldest needs oldest above
    // 0, and to > newest needs newest below UINT32_MAX.
    if (m_options.from && from < oldest)
        outside(from, std::min(to, oldest - 1));
    if (m_options.to && to > newest)
        outside(std::max(from, newest + 1), to);
    first = std::max(first, from);
    last = std::min(last, to);
    // Take oldest 100 and newest 200. With from 50 and to 150, the note names 50 to 99 and entries
    // 100..150 give a count of 51. With from 250 and to 300, the note names 250 to 300, and since
    // last 200 is below first 250, nothing is read.
    if (last < first)
        return;
    unit.first = first;
    unit.last = last;
    // The count is a long long, so the full range 0..UINT32_MAX gives 4294967296 without overflow.
    unit.count = static_cast<long long>(last) - first + 1;
}

TransferOutcome LogDownload::Run(LogKind::Id id, Progress& progress, const Options& options)
{
    m_kind = &LogKind::Of(id);
    m_options = options;
    m_file.clear();
    // Every per-run field is reset, so the same object can run again and File and the counters
    // describe only this run.
    m_total = m_written = m_failedEntries = m_failedRecords = 0;
    m_interrupted = false;
    m_notes.clear();
    Ui& ui = m_doc.ui();

    std::vector<Unit> units;
    MiniProtocol* port = nullptr;
    {
        WaitCursor wait(ui);
        DeviceConnection connection(m_doc, m_ports);
        if (connection.Identify(true) < CTarn3Doc::Identified) {
            ui.MessageBox(kNotResponding);
            return TransferOutcome::Failed;
        }
        port = MiniProtocol::ForBinary(connection.Port(), ui);
        if (!port)
            return TransferOutcome::Refused;
        // Events and the audit trail are one unnamed unit at the controller's base address.
        if (id == LogKind::Transactions)
            units = transactionUnits(connection);
        else
            units.push_back({std::string(), std::string(), m_doc.BaseAddress()});
        for (Unit& unit : units) {
            countUnit(unit, *port);
            if (m_interrupted)
                return TransferOutcome::Cancelled;
            m_total += unit.count;
        }
    }
    if (m_total == 0) {
        std::string text = m_kind->nothingText;
        for (const std::string& note : m_notes)
            text += "\n" + note;
        ui.MessageBox(text);
        // Notes mean that some log could not be counted or that the range fell outside it, so an
        // empty result then counts as a failure rather than an empty log.
        return m_notes.empty() ? TransferOutcome::Nothing : TransferOutcome::Failed;
    }

    const std::optional<std::filesystem::path> file =
        options.file ? options.file
                     : ui.ChooseSaveFile(m_kind->saveTitle, DefaultFileName(m_doc, *m_kind).string(), kFileFilter);
    if (!file)
        return TransferOutcome::Cancelled;
    LogFileWriter out;
    std::string error;
    if (!out.Open(*file, error)) {
        ui.MessageBox(Format("Unable to create %s - %s", file->string().c_str(), error.c_str()));
        return TransferOutcome::Failed;
    }

    progress.SetCaption(m_kind->progressCaption);
    progress.SetText(Format(m_kind->readingText, int(std::min<long long>(m_total, INT_MAX))));
    // The total is a long long but the progress range is an int, so it is clamped at INT_MAX.
    progress.SetRange(0, int(std::min<long long>(m_total, INT_MAX)), 1);
    progress.SetPos(0);
    progress.Show();

    const bool transactions = id == LogKind::Transactions;
    // CSV output has one header for all units and names the unit in each row; text output has a
    // heading and a closing blank line per unit.
    if (transactions && options.csv)
        out.Write(TransactionCsv::Header());
    bool cancelled = false;
    LinePump pump(*port, &progress);
    for (const Unit& unit : units) {
        if (unit.count == 0 || cancelled)
            continue;
        if (transactions && !options.csv)
            out.Write(unit.heading);
        // The loop counts down from newest; the signed counter lets it end when first is 0 instead
        // of wrapping.
        for (long long sequence = unit.last; sequence >= static_cast<long long>(unit.first); --sequence) {
            const bool going = transactions ? readTransaction(unit, std::uint32_t(sequence), *port, out)
                                            : readEntry(unit, std::uint32_t(sequence), *port, out);
            progress.StepIt();
            // Cancel from the pump, or an interrupted exchange, stops this unit, and the continue
            // above skips every later one.
            if (!pump.Step() || !going) {
                cancelled = true;
                break;
            }
        }
        if (transactions && !options.csv && !cancelled)
            out.Write("\n");
    }

    // The file is committed even after Cancel, so the entries read so far are kept and File names
    // it.
    if (!out.Commit(error)) {
        progress.Hide();
        ui.MessageBox(Format("Unable to write %s - %s", file->string().c_str(), error.c_str()));
        return TransferOutcome::Failed;
    }
    m_file = *file;
    if (cancelled)
        return TransferOutcome::Cancelled;
    progress.Hide();
    if (transactions && options.settings) {
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(m_file, ec);
        // The workbook finds the file through this setting; if no absolute path can be made, the
        // path as given is stored.
        settings::Set(*options.settings, settings::kLogFileName, (ec ? m_file : full).string());
    }
    const std::string summary = Summary();
    if (!summary.empty())
        ui.MessageBox(summary, MsgButtons::Ok, MsgIcon::Warning);
    if (options.openWhenDone)
        handOver(m_file);
    // A written file with any failed entry or record, or any note, still counts as Failed.
    return summary.empty() ? TransferOutcome::Complete : TransferOutcome::Failed;
}

bool LogDownload::readEntry(const Unit& unit, std::uint32_t sequence, MiniProtocol& port, LogFileWriter& out)
{
    const BinaryReply reply = exchange(port, unit.address, LogRequest::Entry(*m_kind, sequence));
    if (reply.status == CommStatus::Interrupted)
        return false;
    // A refused or unparsable reply counts as a failed entry and the download goes on. Events use
    // the event parser and any other kind uses the audit parser.
    const auto entry = !reply.Accepted()               ? std::nullopt
                       : m_kind->id == LogKind::Events ? LogRecord::ParseEvent(reply.data)
                                                       : LogRecord::ParseAudit(reply.data);
    if (!entry) {
        ++m_failedEntries;
        return true;
    }
    out.Write(LogLines(m_doc.CodePage()).Entry(sequence, *entry));
    ++m_written;
    return true;
}

bool LogDownload::readTransaction(const Unit& unit, std::uint32_t sequence, MiniProtocol& port, LogFileWriter& out)
{
    auto request = [&](std::uint8_t selector) {
        return exchange(port, unit.address, LogRequest::TransactionEntry(sequence, selector));
    };
    const BinaryReply reply = request(LogRequest::kTransactionRecord);
    if (reply.status == CommStatus::Interrupted)
        return false;
    const auto transaction = reply.Accepted() ? LogRecord::ParseTransaction(reply.data) : std::nullopt;
    if (!transaction) {
        ++m_failedEntries;
        return true;
    }
    ++m_written;
    // CSV takes one row per transaction, so no batch or bay records are requested.
    if (m_options.csv) {
        out.Write(TransactionCsv(m_doc.CodePage()).Row(unit.name, sequence, *transaction));
        return true;
    }
    const LogLines lines(m_doc.CodePage());
    out.Write(lines.Transaction(*transaction));
    // Selector 11 is the bay record: a count above 10 cannot be asked for batch by batch.
    const int batches = std::min<int>(transaction->batches, LogRequest::kMaxBatches);
    // A transaction reporting 12 batches, with kMaxBatches at 10, asks for batches 1..10 and
    // counts 2 failed records.
    m_failedRecords += transaction->batches - batches;
    for (int b = 1; b <= batches; ++b) {
        const BinaryReply batch = request(std::uint8_t(b));
        if (batch.status == CommStatus::Interrupted)
            return false;
        const auto record = batch.Accepted() ? LogRecord::ParseBatch(batch.data) : std::nullopt;
        if (record)
            out.Write(lines.Batch(*record));
        else
            ++m_failedRecords;
    }
    // A transaction without bay totals has its request refused: that is no failure.
    const BinaryReply bay = request(LogRequest::kBayTotalsRecord);
    if (bay.status == CommStatus::Interrupted)
        return false;
    if (bay.Rejected())
        return true;
    const auto totals = bay.Accepted() ? LogRecord::ParseBayTotals(bay.data) : std::nullopt;
    if (totals)
        out.Write(LogLines::BayTotals(*totals));
    else
        ++m_failedRecords;
    return true;
}

std::string LogDownload::Summary() const
{
    std::vector<std::string> lines;
    if (m_failedEntries > 0)
        lines.push_back(Format("%lld of the %s could not be read: the file has no lines for them.", m_failedEntries,
                               plural(m_total, m_kind->entryNoun, m_kind->entryNounPlural).c_str()));
    if (m_failedRecords > 0)
        lines.push_back(plural(m_failedRecords, "batch or bay record", "batch or bay records") +
                        " of the transactions read could not be read.");
    lines.insert(lines.end(), m_notes.begin(), m_notes.end());
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

void LogDownload::handOver(const std::filesystem::path& file)
{
    Ui& ui = m_doc.ui();
    if (m_kind->id == LogKind::Transactions && !m_options.csv) {
        // The workbook reads the file named by "LogFileName"; it opens only where a program
        // for it is installed, otherwise the text file itself is opened.
        const std::filesystem::path workbook = m_options.templateFolder / kTemplateWorkbook;
        std::error_code ec;
        // If the workbook is missing or no program opens it, the text file is opened instead, as
        // it always is for CSV, events and the audit trail.
        if (std::filesystem::is_regular_file(workbook, ec) && ui.OpenWithDefaultProgram(workbook))
            return;
    }
    ui.OpenWithDefaultProgram(file);
}

} // namespace velquist
