// The log downloads through a configuration's port against a fake controller: counts from
// the range requests, newest entry first, transactions with their batches and bay totals,
// units by arm or by bay, failed entries counted and named, cancel, the checks of the line.
#include "model/CDirectory.h"
#include "platform/FileIo.h"
#include "platform/ProfileFile.h"
#include "retrieval/LogDownload.h"
#include "retrieval/LogFileWriter.h"
#include "retrieval/LogRequest.h"
#include "retrieval/TransactionCsv.h"

#include "../transfer/ImageTransferFixture.h"
#include "LogRecords.h"

#include <gtest/gtest.h>

#include <set>

using namespace velquist;
using namespace velquist::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A controller with logs: transactions by address, events and the audit trail at any.
class LogFixture : public ImageTransferFixture {
public:
    // Sequence numbers of both ends, inclusive, so 100 to 102 is three entries; oldest above
    // newest reads as an empty log.
    struct Range {
        std::uint32_t oldest, newest;
    };

    // Binary requests go to Answer; on the text path BA gets the bay letters, each MS command is
    // echoed back, and everything else goes to the fixture's own answer so the line still
    // identifies itself.
    LogFixture()
    {
        controller->binaryAnswer = [this](int address, const Bytes& r) { return Answer(address, r); };
        auto identify = controller->answer;
        controller->answer = [this, identify](int address, const std::string& text) -> std::optional<std::string> {
            if (text == "BA")
                return "BA " + bayLetters;
            if (text.rfind("MS ", 0) == 0)
                return text;
            return identify(address, text);
        };
        // The single queued file is what the save dialog hands back, so runs write out.txt.
        doc->SetPathName(dir / "site.T3X");
        ui.files = {file};
    }

    std::optional<Bytes> Answer(int address, const Bytes& r)
    {
        // Byte 4 is the function code after the five-byte head; odd codes ask for a range (5
        // transactions, 3 events, any other the audit log), and even codes ask for an entry.
        const std::uint8_t function = r[4];
        if (function % 2 == 1) { // a range request
            const std::optional<Range> range = function == 5   ? transactionRange(address)
                                               : function == 3 ? events
                                                               : audit;
            // No reply at all, unlike the refusal that answers a log without a range.
            if (silentRanges)
                return std::nullopt;
            if (!range)
                return Reply(r, 0x8017);
            // Byte 6 selects the end (1 the newest, anything else the oldest); the number goes
            // back as four big-endian bytes, so 102 is 0,0,0,102.
            const std::uint32_t n = r[6] == 1 ? range->newest : range->oldest;
            return Reply(r, 0, {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)});
        }
        // Bytes 5 to 8 hold the sequence big-endian; only transaction entries carry byte 9, the
        // record selector, where 0 is the transaction record.
        const std::uint32_t sequence = std::uint32_t(r[5]) << 24 | std::uint32_t(r[6]) << 16 | r[7] << 8 | r[8];
        const std::uint8_t selector = r.size() > 9 ? r[9] : 0;
        // Only the selector-0 request goes unanswered, so a silent transaction loses its main
        // record.
        if (silent.count(sequence) && selector == 0)
            return std::nullopt;
        // A refusal applies to every record of that sequence.
        if (rejected.count(sequence))
            return Reply(r, 0x8017);
        Bytes data;
        if (function == 2)
            data = EventData("EVENT " + std::to_string(sequence), 7);
        else if (function == 6)
            data = AuditData("AUDIT " + std::to_string(sequence), 300);
        else if (selector == 0)
            data = TransactionData(std::uint16_t(sequence), batches, "BOL " + std::to_string(sequence));
        else if (selector == LogRequest::kBayTotalsRecord && !bayTotals)
            return Reply(r, 0x8017);
        else
            data = selector == LogRequest::kBayTotalsRecord ? BayTotalsData() : BatchData(selector);
        // The reply still carries status 0, so this reaches the length check rather than a
        // refusal.
        if (shortReplies.count(sequence))
            data.resize(data.size() - 40); // shorter than every record needs
        return Reply(r, 0, data);
    }

    // An address missing from transactions has no range, which Answer turns into a refusal.
    std::optional<Range> transactionRange(int address) const
    {
        auto it = transactions.find(address);
        return it == transactions.end() ? std::nullopt : std::optional<Range>(it->second);
    }

    // The workbook lookup then sees only what a test writes into the temporary folder.
    TransferOutcome Run(LogKind::Id kind, LogDownload::Options options = {})
    {
        options.templateFolder = dir.path();
        return download.Run(kind, progress, options);
    }

    std::string Written() const
    {
        // A missing file reads as "(no file)", so it cannot be mistaken for an empty one.
        const auto bytes = FileIo::ReadAll(file);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(no file)");
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::string text = Written();
        // Only text closed by a newline becomes a line: a final unterminated piece is dropped, and
        // an empty line is kept as "".
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    // The record selectors of the transaction entry requests, in order.
    std::vector<int> Selectors() const
    {
        std::vector<int> selectors;
        // Transaction entry requests are the only 11-byte ones; range requests have 7 bytes and
        // event or audit entries 9.
        for (const auto& [address, r] : controller->binaryRequests)
            if (r.size() == 11)
                selectors.push_back(r[9]);
        return selectors;
    }

    void UseBays(int bays, const std::string& letters)
    {
        // Sets the bay count through the document's parameters and checks that the layout took it;
        // each letter of bayLetters then names the bay of the arm at that position.
        doc->SetParamText(CDirectory::Config, 1, 0, "2");
        doc->SetParamText(CDirectory::Arm, 109, 0, std::to_string(bays));
        ASSERT_TRUE(doc->UpdateArmLayout());
        ASSERT_EQ(doc->BaysInUse(), bays);
        bayLetters = letters;
    }

    // A fresh fixture has no such file until a run writes it.
    std::filesystem::path file = dir / "out.txt";
    // By default only address 1 holds transactions, 100 to 102.
    std::map<int, Range> transactions{{1, {100, 102}}};
    std::optional<Range> events = Range{100, 102};
    std::optional<Range> audit = Range{7, 8};
    // Sequences whose requests get no reply, are refused, or come back 40 bytes short.
    std::set<std::uint32_t> silent, rejected, shortReplies;
    // The batch count each transaction record announces; the batch selectors requested after it
    // follow from this.
    std::uint16_t batches = 0;
    bool bayTotals = false;
    bool silentRanges = false;
    std::string bayLetters = "AAAAAA";
    RecordingProgress progress;
    LogDownload download{*doc, ports};
};

} // namespace

// The entries are read and written from the newest down, and the progress bound is the inclusive
// count 102 - 100 + 1 = 3.
TEST(LogDownload, EventsNewestFirstFromTheRangeTheControllerHolds)
{
    LogFixture f;
    EXPECT_EQ(f.Run(LogKind::Events), TransferOutcome::Complete);
    EXPECT_EQ(f.Lines(),
              (std::vector<std::string>{"102,7,12/13/2026,14:05:09,EVENT 102", "101,7,12/13/2026,14:05:09,EVENT 101",
                                        "100,7,12/13/2026,14:05:09,EVENT 100"}));
    // Oldest, then newest, then the entries.
    const auto& requests = f.controller->binaryRequests;
    // Two range requests plus one request per entry: 2 + 3 = 5.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].second, LogRequest::Range(LogKind::Of(LogKind::Events), LogRequest::End::Oldest));
    EXPECT_EQ(requests[1].second, LogRequest::Range(LogKind::Of(LogKind::Events), LogRequest::End::Newest));
    EXPECT_EQ(requests[2].second, LogRequest::Entry(LogKind::Of(LogKind::Events), 102));
    EXPECT_EQ(f.progress.caption, "Transferring Event Log entries...");
    EXPECT_EQ(f.progress.texts, std::vector<std::string>{"Reading 3 Event log entries"});
    EXPECT_EQ(f.progress.upper, 3);
    EXPECT_EQ(f.progress.pos, 3);
    EXPECT_TRUE(f.ui.messages.empty());
    // A complete run with no messages opens the file it wrote.
    EXPECT_EQ(f.ui.opened, std::vector<std::filesystem::path>{f.file});

    // Naming the same file in the options makes the audit run replace the event lines rather than
    // add to them.
    LogDownload::Options named;
    named.file = f.file;
    EXPECT_EQ(f.Run(LogKind::Audit, named), TransferOutcome::Complete);
    EXPECT_EQ(f.Lines(),
              (std::vector<std::string>{"8,300,12/13/2026,14:05:09,AUDIT 8", "7,300,12/13/2026,14:05:09,AUDIT 7"}));
}

TEST(LogDownload, DefaultFileNames)
{
    LogFixture f;
    struct Case {
        std::filesystem::path document;
        LogKind::Id kind;
        std::filesystem::path expected;
    };
    // Folder and stem of the document, a dash, the log's word and .txt; north.bay.T3X loses only
    // .T3X.
    const Case cases[] = {
        {"/sites/site.T3X", LogKind::Events, "/sites/site-EventLog.txt"},
        {"/sites/site.T3X", LogKind::Transactions, "/sites/site-TransLog.txt"},
        {"/sites/north.bay.T3X", LogKind::Audit, "/sites/north.bay-AuditLog.txt"},
        // Only the file name's dot ends the name.
        {"/sites/v1.2/site", LogKind::Events, "/sites/v1.2/site-EventLog.txt"},
    };
    for (const Case& c : cases) {
        f.doc->SetPathName(c.document);
        EXPECT_EQ(LogDownload::DefaultFileName(*f.doc, LogKind::Of(c.kind)), c.expected) << c.document;
    }
}

// The lines are the arm heading, the transaction, two batches, the bay line and a closing blank;
// the selectors 1 and 2 follow the announced batch count and 11 asks for bay totals.
TEST(LogDownload, ATransactionWithItsBatchesAndBayTotals)
{
    LogFixture f;
    f.transactions = {{1, {102, 102}}};
    f.batches = 2;
    f.bayTotals = true;
    EXPECT_EQ(f.Run(LogKind::Transactions), TransferOutcome::Complete) << f.ui.messages.back();
    const auto lines = f.Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Transaction data for Arm 1");
    EXPECT_EQ(lines[1].substr(0, 30), "102,1,2,12/13/2026,14:05:09,1,");
    EXPECT_EQ(lines[2].substr(0, 9), " Batch 1,");
    EXPECT_EQ(lines[3].substr(0, 9), " Batch 2,");
    EXPECT_EQ(lines[4].substr(0, 20), "Bay Nonresettables: ");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(f.Selectors(), (std::vector<int>{0, 1, 2, 11}));
    EXPECT_EQ(f.progress.texts, std::vector<std::string>{"Reading 1 transactions"});
}

// Three arms without bays: arm 2 refuses its range and gets no heading, yet the run still
// completes, giving 3 + 1 + 3 = 7 lines.
TEST(LogDownload, ArmsWithoutBaysAreReadInTurn)
{
    LogFixture f;
    f.doc->SetParamText(CDirectory::Config, 1, 0, "3");
    ASSERT_TRUE(f.doc->UpdateArmLayout());
    f.transactions = {{1, {5, 6}}, {3, {9, 9}}}; // arm 2 (address 2) has none
    EXPECT_EQ(f.Run(LogKind::Transactions), TransferOutcome::Complete);
    const auto lines = f.Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Transaction data for Arm 1");
    EXPECT_EQ(lines[1].substr(0, 2), "6,");
    EXPECT_EQ(lines[2].substr(0, 2), "5,");
    EXPECT_EQ(lines[4], "Transaction data for Arm 3");
    EXPECT_EQ(lines[5].substr(0, 2), "9,");
}

TEST(LogDownload, BaysTakeTheAddressOfTheirFirstArm)
{
    struct Case {
        const char* letters;
        std::vector<std::string> lines;
        std::vector<std::string> commands; // the bay commands sent, after "BA"
    };
    // With BA----, arm 1 is in bay B and arm 2 in bay A, so bay A is read at address 2 and no MS
    // is sent; with AA----, bay A reads address 1 and the armless bay B is sent MS B and produces
    // no lines.
    const Case cases[] = {
        {"BA----", {"Transaction data for Bay A", "200", "", "Transaction data for Bay B", "100", ""}, {}},
        {"AA----", {"Transaction data for Bay A", "100", ""}, {"MS B"}},
    };
    for (const Case& c : cases) {
        LogFixture f;
        f.UseBays(2, c.letters);
        f.transactions = {{1, {100, 100}}, {2, {200, 200}}};
        f.Run(LogKind::Transactions);
        std::vector<std::string> firstCells;
        for (const std::string& line : f.Lines())
            firstCells.push_back(line.rfind("Transaction", 0) == 0 ? line : line.substr(0, line.find(',')));
        EXPECT_EQ(firstCells, c.lines) << c.letters;
        std::vector<std::string> bayCommands;
        for (const std::string& text : f.controller->Texts())
            if (text.rfind("MS", 0) == 0)
                bayCommands.push_back(text);
        EXPECT_EQ(bayCommands, c.commands) << c.letters;
    }
}

TEST(LogDownload, ABayWithoutArmsIsToldAndNothingIsReadForIt)
{
    // No letter names a bay, so no range is read: the run fails, each bay gets its own line under
    // the empty-log message, and no file is made.
    LogFixture f;
    f.UseBays(2, "------");
    EXPECT_EQ(f.Run(LogKind::Transactions), TransferOutcome::Failed);
    EXPECT_EQ(f.ui.messages.back(), "No logged transactions available to download\n"
                                    "No arm is in Bay A: its transactions were not read.\n"
                                    "No arm is in Bay B: its transactions were not read.");
    // "MS A" to arm 1, "MS B" to arm 2.
    std::vector<std::pair<int, std::string>> bayCommands;
    for (const auto& command : f.controller->commands)
        if (command.second.rfind("MS", 0) == 0)
            bayCommands.push_back(command);
    EXPECT_EQ(bayCommands, (std::vector<std::pair<int, std::string>>{{1, "MS A"}, {2, "MS B"}}));
    EXPECT_FALSE(std::filesystem::exists(f.file));
}

// Each fault hits entry 101 alone; the others keep their order, one message counts the loss, and
// the file is still opened.
TEST(LogDownload, AnEntryThatFailsHasNoLineAndIsCounted)
{
    struct Case {
        const char* what;
        void (*fault)(LogFixture&);
    };
    const Case cases[] = {
        {"no reply", [](LogFixture& f) { f.silent = {101}; }},
        {"refused", [](LogFixture& f) { f.rejected = {101}; }},
        {"too short", [](LogFixture& f) { f.shortReplies = {101}; }},
    };
    for (const Case& c : cases) {
        LogFixture f;
        c.fault(f);
        EXPECT_EQ(f.Run(LogKind::Events), TransferOutcome::Failed) << c.what;
        EXPECT_EQ(f.Lines(), (std::vector<std::string>{"102,7,12/13/2026,14:05:09,EVENT 102",
                                                       "100,7,12/13/2026,14:05:09,EVENT 100"}))
            << c.what;
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(f.ui.messages[0], "1 of the 3 event log entries could not be read: the file has no lines for them.");
        EXPECT_EQ(f.download.EntriesFailed(), 1);
        EXPECT_EQ(f.ui.opened.size(), 1u) << "what was read is still opened";
    }
}

TEST(LogDownload, AReplyAfterItsTimeOutAnswersItsOwnEntry)
{
    LogFixture f;
    auto answer = f.controller->binaryAnswer;
    // A 9-byte request whose byte 8 is 101 is the event entry request for 101.
    f.controller->binaryAnswer = [&](int address, const Bytes& r) {
        if (r.size() == 9 && r[8] == 101)
            *f.lateReads = 1; // the reply is there just after the read has timed out
        return answer(address, r);
    };
    EXPECT_EQ(f.Run(LogKind::Events), TransferOutcome::Complete);
    EXPECT_EQ(f.Lines(),
              (std::vector<std::string>{"102,7,12/13/2026,14:05:09,EVENT 102", "101,7,12/13/2026,14:05:09,EVENT 101",
                                        "100,7,12/13/2026,14:05:09,EVENT 100"}));
    // Same count as an undisturbed run: the late reply is matched to 101 and the entry is not
    // asked for again.
    EXPECT_EQ(f.controller->binaryRequests.size(), 5u) << "nothing is sent twice";
}

TEST(LogDownload, AFailedTransactionHasNoBatchLinesAndAFailedBatchIsCounted)
{
    LogFixture f;
    f.batches = 1;
    f.silent = {101};
    f.shortReplies = {100}; // its transaction record too: the whole entry fails
    // Only 102 and its one batch survive: heading, 102, Batch 1 and the closing blank.
    EXPECT_EQ(f.Run(LogKind::Transactions), TransferOutcome::Failed);
    const auto lines = f.Lines();
    ASSERT_EQ(lines.size(), 4u) << f.Written();
    EXPECT_EQ(lines[1].substr(0, 4), "102,");
    EXPECT_EQ(lines[2].substr(0, 9), " Batch 1,");
    EXPECT_EQ(f.ui.messages.back(), "2 of the 3 transactions could not be read: the file has no lines for them.");

    LogFixture g;
    g.batches = 12; // more than the selectors can name: two are missing
    g.transactions = {{1, {100, 100}}};
    EXPECT_EQ(g.Run(LogKind::Transactions), TransferOutcome::Failed);
    // Heading, transaction, ten batch lines and the closing blank; the two batches beyond the
    // selectors are counted in the message.
    EXPECT_EQ(g.Lines().size(), 1u + 1 + 10 + 1);
    EXPECT_EQ(g.ui.messages.back(), "2 batch or bay records of the transactions read could not be read.");
}

TEST(LogDownload, CancelKeepsWhatWasWrittenAndOpensNothing)
{
    LogFixture f;
    // Cancelling after the first pump keeps one line and sends two range requests and one entry
    // request, with no message and nothing opened.
    f.progress.cancelAfterPumps = 1;
    EXPECT_EQ(f.Run(LogKind::Events), TransferOutcome::Cancelled);
    EXPECT_EQ(f.Lines(), std::vector<std::string>{"102,7,12/13/2026,14:05:09,EVENT 102"});
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(f.ui.opened.empty());
    EXPECT_EQ(f.controller->binaryRequests.size(), 3u);

    // The save dialog cancelled: nothing is read and no file is made.
    LogFixture g;
    g.ui.files.clear();
    EXPECT_EQ(g.Run(LogKind::Events), TransferOutcome::Cancelled);
    // The two range requests still go out before the dialog is asked for a file.
    EXPECT_EQ(g.controller->binaryRequests.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(g.file));
}

TEST(LogDownload, AnEarlierFileStaysWholeUntilTheDownloadEnds)
{
    LogFixture f;
    ASSERT_TRUE(FileIo::WriteAtomically(f.file, Bytes{'o', 'l', 'd', '\n'}));
    // Lines go to the writer's temporary path while the run lasts; even the cancelled run then
    // replaces the old file with its two lines and removes the temporary one.
    f.progress.cancelAfterPumps = 2;
    bool checked = false;
    auto answer = f.controller->binaryAnswer;
    f.controller->binaryAnswer = [&](int address, const Bytes& r) {
        if (r.size() == 9 && r[8] == 101) { // the second entry: the first line is written
            EXPECT_EQ(f.Written(), "old\n");
            EXPECT_TRUE(std::filesystem::exists(LogFileWriter::TemporaryPath(f.file)));
            checked = true;
        }
        return answer(address, r);
    };
    f.Run(LogKind::Events);
    EXPECT_TRUE(checked);
    EXPECT_EQ(f.Lines().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(LogFileWriter::TemporaryPath(f.file)));
}

TEST(LogDownload, EmptyLogsAndLogsThatCannotBeCounted)
{
    LogFixture f;
    f.events.reset(); // the controller refuses the range of an empty log
    EXPECT_EQ(f.Run(LogKind::Events), TransferOutcome::Nothing);
    EXPECT_EQ(f.ui.messages.back(), "No event entries available to download");
    // Oldest above newest counts as no entries, the same outcome as a refused range.
    f.audit = LogFixture::Range{9, 8};
    EXPECT_EQ(f.Run(LogKind::Audit), TransferOutcome::Nothing);
    EXPECT_EQ(f.ui.messages.back(), "No audit log entries available to download");
    // No address has a range, so the transaction log is empty too.
    f.transactions.clear();
    EXPECT_EQ(f.Run(LogKind::Transactions), TransferOutcome::Nothing);
    EXPECT_EQ(f.ui.messages.back(), "No logged transactions available to download");

    // No answer is not an empty log.
    f.silentRanges = true;
    // A range with no answer turns Nothing into Failed and adds a second line to the empty-log
    // message.
    EXPECT_EQ(f.Run(LogKind::Audit), TransferOutcome::Failed);
    EXPECT_EQ(f.ui.messages.back(),
              "No audit log entries available to download\nThe log could not be counted: its entries were not read.");
    // None of these runs read an entry, so no file was made.
    EXPECT_FALSE(std::filesystem::exists(f.file));
}

TEST(LogDownload, FromAndToLimitTheRangeAndSayWhatIsOutside)
{
    struct Case {
        std::optional<std::uint32_t> from, to;
        std::vector<std::string> firstCells;
        const char* message; // nothing when complete
    };
    // Limits are clipped to 100..102, an empty limit takes the log's own end, and each part
    // outside is named: 101..105 reads 102 and 101 and reports 103 to 105.
    const Case cases[] = {
        {101, 101, {"101"}, nullptr},
        {std::nullopt, 101, {"101", "100"}, nullptr},
        {101, 105, {"102", "101"}, "Entries 103 to 105 are not in the log, which holds 100 to 102."},
        {90, 100, {"100"}, "Entries 90 to 99 are not in the log, which holds 100 to 102."},
        {200,
         300,
         {},
         "No event entries available to download\nEntries 200 to 300 are not in the log, which holds "
         "100 to 102."},
    };
    for (const Case& c : cases) {
        LogFixture f;
        LogDownload::Options limits;
        limits.from = c.from;
        limits.to = c.to;
        const TransferOutcome outcome = f.Run(LogKind::Events, limits);
        std::vector<std::string> firstCells;
        if (std::filesystem::exists(f.file))
            for (const std::string& line : f.Lines())
                firstCells.push_back(line.substr(0, line.find(',')));
        EXPECT_EQ(firstCells, c.firstCells);
        if (c.message) {
            EXPECT_EQ(outcome, TransferOutcome::Failed);
            ASSERT_FALSE(f.ui.messages.empty());
            EXPECT_EQ(f.ui.messages.back(), c.message);
        } else {
            EXPECT_EQ(outcome, TransferOutcome::Complete);
            EXPECT_TRUE(f.ui.messages.empty());
        }
    }
}

TEST(LogDownload, TheLineMustAnswerAndCarryBinaryMessages)
{
    {
        LogFixture f;
        // With no text answer the identify exchange fails, and the not-responding message is the
        // only one.
        f.controller->answer = [](int, const std::string&) { return std::nullopt; };
        EXPECT_EQ(f.Run(LogKind::Events), TransferOutcome::Failed);
        EXPECT_EQ(f.ui.messages, std::vector<std::string>{"Tarnvale III not responding"});
    }
    {
        LogFixture f;
        // The Terminal protocol is refused before any binary request is sent.
        f.doc->SetProtocol(CTarn3Doc::Terminal);
        EXPECT_EQ(f.Run(LogKind::Transactions), TransferOutcome::Refused);
        EXPECT_EQ(f.ui.messages.back(), "Minicomputer Mode Required for this function");
        EXPECT_TRUE(f.controller->binaryRequests.empty());
    }
    {
        LogFixture f;
        // A port opened with seven data bits is refused the same way, as its message says.
        const Dcb sevenBits{38400, 7, Dcb::EvenParity, Dcb::OneStopBit};
        ASSERT_EQ(f.ports.OpenPort(1, true, &sevenBits), 1);
        EXPECT_EQ(f.Run(LogKind::Audit), TransferOutcome::Refused);
        EXPECT_EQ(f.ui.messages.back(), "An 8-Bit Data Protocol Required for this function");
        EXPECT_TRUE(f.controller->binaryRequests.empty());
    }
}

TEST(LogDownload, TransactionsAsCsvWithoutBatchRequests)
{
    LogFixture f;
    f.batches = 2;
    LogDownload::Options csv;
    csv.csv = true;
    // Header plus one row per transaction, newest first; only selector 0 is asked, so the two
    // announced batches are never requested.
    EXPECT_EQ(f.Run(LogKind::Transactions, csv), TransferOutcome::Complete);
    const auto lines = f.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0] + "\n", TransactionCsv::Header());
    EXPECT_EQ(lines[1].substr(0, 16), "Arm 1,102,102,1,");
    EXPECT_EQ(lines[3].substr(0, 16), "Arm 1,100,100,1,");
    EXPECT_EQ(f.Selectors(), (std::vector<int>{0, 0, 0}));
}

TEST(LogDownload, TheTransactionFileIsHandedToTheTemplateWhenOneCanOpen)
{
    struct Case {
        const char* what;
        bool workbook;
        bool programForWorkbook;
        std::vector<std::string> opened;
    };
    // The workbook in the template folder is opened in place of the log when a program can open
    // .xls files; without one, both are opened, the workbook first.
    const Case cases[] = {
        {"no workbook", false, true, {"out.txt"}},
        {"workbook and a program for it", true, true, {LogDownload::kTemplateWorkbook}},
        {"workbook without a program", true, false, {LogDownload::kTemplateWorkbook, "out.txt"}},
    };
    for (const Case& c : cases) {
        LogFixture f;
        if (c.workbook) {
            ASSERT_TRUE(FileIo::WriteAtomically(f.dir / LogDownload::kTemplateWorkbook, Bytes{1}));
        }
        if (!c.programForWorkbook)
            f.ui.noProgramFor = {".xls"};
        // The run records the log file's path in these settings under TranslogData.
        const ProfileFile settings(f.dir / "VQ3X.INI");
        LogDownload::Options handOver;
        handOver.settings = &settings;
        EXPECT_EQ(f.Run(LogKind::Transactions, handOver), TransferOutcome::Complete) << c.what;
        std::vector<std::string> opened;
        for (const auto& file : f.ui.opened)
            opened.push_back(file.filename().string());
        EXPECT_EQ(opened, c.opened) << c.what;
        EXPECT_EQ(settings.GetString("TranslogData", "LogFileName", ""), f.file.string()) << c.what;
    }
}
