// Runs every transfer of both programs against velquist-sim and prints one row per figure with
// its goal beside it. For each transfer: commands, bytes each way, line time, elapsed time, and
// the host's own share: the time from the last byte of a reply to the first byte of the next
// request plus the time to write each request, summed over the commands, as a fraction of the
// line time. The command line's path (its console progress) and the desktop's (the progress
// window, driven offscreen) run in the same simulator session, so the two compare directly.
// The transfers: read all, the dump of an equation set, of a driver database of 500 cards, of
// a report definition of 120 entries (one packet per entry and one per text), and the dump and
// read of a full translation (every literal translated), the nonresettable totals and the
// event log.
// A second, unpaced run gives the CPU time per command. Then the file rows: open and save of
// the full configuration read, and a new document (the definition load), as p90 of 30 runs.
//
//   velquist_wire_bench [--sim PATH] [--baud 38400] [--keep DIR] [--files-only]
//
// --keep DIR leaves the definitions and the full configuration (full.T3X, port 0) in DIR for
// the start-up benchmark; --files-only then runs the file rows alone on what an earlier run
// kept there.

#include "app/CProgressWnd.h"
#include "comm/PortRegistry.h"
#include "database/CDatabase.h"
#include "database/HidKey.h"
#include "console/ConsoleLine.h"
#include "console/ConsoleProgress.h"
#include "document/CTarn3Doc.h"
#include "equations/CEquation.h"
#include "equations/CEquationDoc.h"
#include "model/DataItemCatalogue.h"
#include "model/CDirectory.h"
#include "transfer/DefinitionBuilder.h"
#include "model/DefinitionSource.h"
#include "platform/ProfileFile.h"
#include "platform/SerialStreamFactory.h"
#include "reports/CReport.h"
#include "retrieval/DownloadErrorLog.h"
#include "retrieval/LogDownload.h"
#include "retrieval/TotalsReader.h"
#include "text/Format.h"
#include "transfer/DatabaseTransfer.h"
#include "transfer/DeviceConnection.h"
#include "transfer/EquationTransfer.h"
#include "transfer/ParameterTransfer.h"
#include "transfer/ReportTransfer.h"
#include "transfer/TargetChooser.h"
#include "transfer/TranslationTransfer.h"
#include "translations/CTranslation.h"
#include "ui/Progress.h"
#include "ui/Ui.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>

using namespace velquist;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// What one transfer moved and how long the host itself took between reply and request.
struct LineCount {
    std::size_t read = 0, written = 0, commands = 0;
    double hostSeconds = 0;
    Clock::time_point lastRead{};
    bool readSinceWrite = false;
};

// Counts the bytes that cross the line in both directions and the host's turnaround.
class CountingStream : public ByteStream {
public:
    CountingStream(std::unique_ptr<ByteStream> inner, LineCount& count) : m_inner(std::move(inner)), m_count(count) {}
    bool Open() override { return m_inner->Open(); }
    bool Configure(const LineSettings& s) override { return m_inner->Configure(s); }
    void SetReadTimeout(int ms) override { m_inner->SetReadTimeout(ms); }
    int ReadTimeout() const override { return m_inner->ReadTimeout(); }
    ReadStatus ReadByte(std::uint8_t& b) override
    {
        const ReadStatus s = m_inner->ReadByte(b);
        if (s == ReadStatus::Ok) {
            ++m_count.read;
            m_count.lastRead = Clock::now();
            m_count.readSinceWrite = true;
        }
        return s;
    }
    bool Write(std::span<const std::uint8_t> data) override
    {
        const auto start = Clock::now();
        if (m_count.readSinceWrite)
            m_count.hostSeconds += std::chrono::duration<double>(start - m_count.lastRead).count();
        m_count.readSinceWrite = false;
        m_count.written += data.size();
        if (!data.empty() && data.front() == 0x02)
            ++m_count.commands;
        const bool ok = m_inner->Write(data);
        m_count.hostSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        return ok;
    }
    bool PurgeReceive() override { return m_inner->PurgeReceive(); }
    bool Flush() override { return m_inner->Flush(); }
    void Close() override { m_inner->Close(); }
    int LastError() const override { return m_inner->LastError(); }
    std::string Name() const override { return m_inner->Name(); }

private:
    std::unique_ptr<ByteStream> m_inner;
    LineCount& m_count;
};

class QuietUi : public Ui {
public:
    MsgResult MessageBox(std::string_view text, MsgButtons, MsgIcon, std::string_view) override
    {
        std::cerr << "message: " << text << "\n";
        return MsgResult::Abort;
    }
    std::optional<fs::path> ChooseOpenFile(std::string_view, std::string_view, std::string_view) override { return {}; }
    std::optional<fs::path> ChooseSaveFile(std::string_view, std::string_view, std::string_view) override { return {}; }
    std::optional<std::size_t> ChooseFromList(std::string_view, const std::vector<std::string>& lines) override
    {
        return lines.empty() ? std::nullopt : std::optional<std::size_t>(0);
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void Beep() override {}
    void SetStatusText(std::string_view) override {}
    bool OpenWithDefaultProgram(const fs::path&) override { return false; }
    int RunCommand(std::string_view) override { return -1; }
};

struct Sim {
    pid_t pid = -1;
    ~Sim()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

bool startSim(Sim& sim, const std::string& path, const fs::path& link, bool pace)
{
    sim.pid = ::fork();
    if (sim.pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        if (pace)
            ::execl(path.c_str(), path.c_str(), "--link", link.c_str(), "--pace", (char*)nullptr);
        else
            ::execl(path.c_str(), path.c_str(), "--link", link.c_str(), (char*)nullptr);
        ::_exit(127);
    }
    for (int i = 0; i < 100 && !fs::exists(link); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(link);
}

double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct RunResult {
    double seconds = 0, cpu = 0;
    LineCount line;
    bool ok = false;
};

// Which program's transfer path a run takes: the progress each of them shows.
enum class Path { CommandLine, Desktop };

// One simulator session: where the definitions are, the line, the path.
struct Run {
    fs::path dir;
    fs::path link;
    int baud = 38400;
    Path path = Path::CommandLine;
};

// The progress the path's program shows: the command line's console progress (here on a
// file, as when its output is logged) or the desktop's window.
class PathProgress {
public:
    explicit PathProgress(Path path)
    {
        if (path == Path::Desktop) {
            m_window = std::make_unique<CProgressWnd>(nullptr, "Progress");
        } else {
            m_sink = std::fopen("/dev/null", "w");
            m_line = std::make_unique<cli::ConsoleLine>(m_sink);
            m_console = std::make_unique<cli::ConsoleProgress>(*m_line);
        }
    }
    ~PathProgress()
    {
        m_console.reset();
        if (m_sink)
            std::fclose(m_sink);
    }
    Progress& get() { return m_window ? static_cast<Progress&>(*m_window) : *m_console; }

private:
    std::unique_ptr<CProgressWnd> m_window;
    std::FILE* m_sink = nullptr;
    std::unique_ptr<cli::ConsoleLine> m_line;
    std::unique_ptr<cli::ConsoleProgress> m_console;
};

// The settings and ports of one run, with every byte counted.
struct Line {
    QuietUi ui;
    ProfileFile settings;
    SerialStreamFactory serial;
    PortRegistry ports;

    Line(const Run& run, LineCount& count)
        : settings(configure(run)), serial(settings),
          ports(ui, settings, [this, &count](int com) { return std::make_unique<CountingStream>(serial(com), count); })
    {
    }
    static ProfileFile configure(const Run& run)
    {
        ProfileFile settings(run.dir / "VQ3X.INI");
        settings.WriteString("Ports", "COM1", run.link.string());
        settings.WriteString("Comm", "COM1", std::to_string(run.baud) + ",N,8,1");
        return settings;
    }
};

// Times `transfer` from a clean count.
template <typename Transfer>
void timed(RunResult& r, Transfer&& transfer)
{
    r.line = {};
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    r.ok = transfer();
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    r.cpu = cpuSeconds() - cpu0;
}

bool buildDefinitions(const Run& run)
{
    const fs::path defs = run.dir / "defs";
    if (fs::exists(defs / "Config.SD3"))
        return true;
    fs::create_directories(defs);
    LineCount ignored;
    Line line(run, ignored);
    DefinitionBuilder builder(line.ports, line.ui);
    for (int type : CDirectory::ChainOrder())
        if (!builder.BuildDirectory(type, CDirectory::DefinitionFile(defs, CDirectory::ShapeOf(type).name)))
            return false;
    // The desktop reads the data-item catalogue at start; the start-up benchmark needs it.
    return builder.BuildCatalogue(defs / DataItemCatalogue::kFileName);
}

// A new configuration on COM1 in the Minicomputer protocol, identified by the controller the
// definitions were built from; null when the controller did not answer.
std::unique_ptr<CTarn3Doc> identifiedDocument(const Run& run, Line& line)
{
    auto doc = std::make_unique<CTarn3Doc>(DefinitionSource(run.dir / "defs"), line.ui);
    doc->OnNewDocument();
    doc->SetPort(1);
    doc->SetProtocol(CTarn3Doc::Minicomputer);
    if (DeviceConnection(*doc, line.ports).Identify(true) < CTarn3Doc::Identified)
        return nullptr;
    return doc;
}

// Reads every program code, as Read All does; the full configuration is saved as `keepAs`
// (on port 0, so that opening it looks for no controller) when given.
RunResult readAll(const Run& run, const fs::path& keepAs = {})
{
    RunResult r;
    if (!buildDefinitions(run))
        return r;
    Line line(run, r.line);
    const auto configuration = identifiedDocument(run, line);
    if (!configuration)
        return r;
    CTarn3Doc& doc = *configuration;
    DownloadErrorLog log;
    ParameterTransfer transfer(doc, line.ports, log);
    PathProgress progress(run.path);
    timed(r, [&] { return transfer.ReadAllCommand(progress.get()) == TransferOutcome::Complete; });
    if (r.ok && !keepAs.empty()) {
        doc.SetPort(0);
        std::string error;
        r.ok = doc.SaveFile(keepAs, error);
    }
    return r;
}

// 150 lines "TEMPFLOATn = <n> * 2.5" (an integer and a floating constant each).
void fillEquationSet(CEquationDoc& set)
{
    set.OnNewDocument();
    for (int n = 1; n <= 150; ++n) {
        CEquation line;
        line.destination = 2; // TEMPFLOAT
        line.destinationIndex = std::int16_t(n);
        line.kinds[0] = CEquation::IntegerConstant;
        line.values[0] = n % 200;
        line.operators[0] = 17; // "*"
        line.kinds[1] = CEquation::FloatConstant;
        line.values[1] = 2.5;
        set.Lines().push_back(line);
    }
}

// One image transfer of a kind to the controller the definitions were built from, timed.
using ImageDump = std::function<TransferOutcome(TargetChooser& chooser, Ui& ui, Progress& progress)>;
RunResult imageDump(const Run& run, const ImageDump& dump)
{
    RunResult r;
    Line line(run, r.line);
    CTarn3Doc doc(DefinitionSource(run.dir / "defs"), line.ui);
    doc.OnNewDocument();
    doc.SetPort(1);
    doc.SetProtocol(CTarn3Doc::Minicomputer);
    TargetChooser chooser({&doc}, line.ports, line.ui);
    PathProgress progress(run.path);
    timed(r, [&] { return dump(chooser, line.ui, progress.get()) == TransferOutcome::Complete; });
    return r;
}

// Dumps the equation set to the controller the definitions were built from.
RunResult equationDump(const Run& run)
{
    CEquationDoc set;
    fillEquationSet(set);
    return imageDump(run, [&](TargetChooser& chooser, Ui& ui, Progress& progress) {
        return EquationTransfer(chooser, ui).DumpToDevice(set, progress);
    });
}

// 500 cards "0030712..,Driver 0001,Depot North,Contractor,0001", 49 characters each: a
// site's whole list, about 25 kilobytes in 50 packets of up to 507 bytes.
void fillDatabase(CDatabase& db)
{
    db.OnNewDocument();
    for (int n = 1; n <= 500; ++n)
        db.InsertSorted(HidKey::Build(7, 0x1200 + n) + Format(",Driver %04d,Depot North,Contractor,%04d", n, n));
}

// A ticket of 120 user texts, two to a line, ending with a form feed.
void fillReport(CReport& report)
{
    report.OnNewDocument();
    report.SetPageSize(CReport::kDefaultColumns, 60);
    for (int n = 0; n < 120; ++n)
        report.AddEntry(std::make_unique<ReportItem>(n / 2, (n % 2) * 40, "Entry " + std::to_string(n + 1)));
}

// Dumps the report to the controller's first report.
RunResult reportDump(const Run& run)
{
    CReport report;
    fillReport(report);
    return imageDump(run, [&](TargetChooser& chooser, Ui& ui, Progress& progress) {
        const ReportTransfer::Selection firstReport = [] { return std::optional<int>(0); };
        return ReportTransfer(chooser, ui).DumpToDevice(report, firstReport, progress);
    });
}

// Dumps a full translation (every literal, the upper-case built-in texts: some 60 kB), or reads
// it back, to or from the controller the definitions were built from.
RunResult translationTransfer(const Run& run, bool dump)
{
    CTranslation translation;
    translation.OnNewDocument();
    if (dump)
        translation.ResetToDefaults();
    return imageDump(run, [&](TargetChooser& chooser, Ui& ui, Progress& progress) {
        TranslationTransfer transfer(chooser, ui);
        return dump ? transfer.DumpToDevice(translation, progress) : transfer.ReadFromDevice(translation, progress);
    });
}

RunResult databaseDump(const Run& run)
{
    CDatabase db;
    fillDatabase(db);
    return imageDump(run, [&](TargetChooser& chooser, Ui& ui, Progress& progress) {
        return DatabaseTransfer(chooser, ui).DumpToDevice(db, progress);
    });
}

// Reads the nonresettable totals, as the totals window does.
RunResult totalsRead(const Run& run)
{
    RunResult r;
    Line line(run, r.line);
    const auto doc = identifiedDocument(run, line);
    if (!doc)
        return r;
    TotalsReader reader(*doc, line.ports);
    PathProgress progress(run.path);
    timed(r, [&] { return reader.Read(progress.get()) == TransferOutcome::Complete; });
    return r;
}

// Reads the whole event log into a file in the run's folder.
RunResult eventLogRead(const Run& run)
{
    RunResult r;
    Line line(run, r.line);
    const auto doc = identifiedDocument(run, line);
    if (!doc)
        return r;
    LogDownload download(*doc, line.ports);
    LogDownload::Options options;
    options.file = run.dir / "events.txt";
    options.openWhenDone = false;
    PathProgress progress(run.path);
    timed(r, [&] { return download.Run(LogKind::Events, progress.get(), options) == TransferOutcome::Complete; });
    return r;
}

// --- The table ------------------------------------------------------------------------------

void row(const std::string& what, const std::string& figure, const std::string& goal, bool met)
{
    std::printf("%-46s %22s   %-14s %s\n", what.c_str(), figure.c_str(), goal.c_str(),
                goal.empty() ? "" : (met ? "ok" : "MISSED"));
}

std::string fixed(double v, int decimals, const char* unit)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, v, unit);
    return text;
}

double lineSeconds(const LineCount& c, int baud) { return double(c.read + c.written) * 10.0 / baud; }

// What a command costs on a real line: its line time and the host's own time.
double costPerCommand(const RunResult& r, int baud)
{
    return (lineSeconds(r.line, baud) + r.line.hostSeconds) / double(std::max<std::size_t>(r.line.commands, 1));
}

void transferRows(const std::string& what, const RunResult& paced, const RunResult& unpaced, int baud)
{
    const double line = lineSeconds(paced.line, baud);
    const double share = paced.line.hostSeconds / line * 100.0;
    char moved[96];
    std::snprintf(moved, sizeof moved, "%zu cmd, %zu B out, %zu B in", paced.line.commands, paced.line.written,
                  paced.line.read);
    row(what, moved, "", true);
    row("  line time / elapsed (paced)", fixed(line, 2, "s") + " / " + fixed(paced.seconds, 2, "s"), "", true);
    row("  host share of line time", fixed(share, 3, "%"), "<= 0.5 %", share <= 0.5);
    row("  host time per command", fixed(paced.line.hostSeconds / double(paced.line.commands) * 1e6, 0, "us"), "",
        true);
    row("  CPU per command (unpaced)",
        fixed(unpaced.cpu / double(std::max<std::size_t>(unpaced.line.commands, 1)) * 1e6, 1, "us"), "", true);
}

void compareRow(const std::string& what, const RunResult& desktop, const RunResult& commandLine, int baud)
{
    const double extra = (costPerCommand(desktop, baud) / costPerCommand(commandLine, baud) - 1.0) * 100.0;
    row(what + ": desktop against command line", fixed(extra, 2, "% per cmd"), "<= 2 %", extra <= 2.0);
}

template <typename Action>
double p90Milliseconds(int runs, Action&& action)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        if (!action())
            return -1;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[std::size_t(runs * 9 / 10)];
}

bool fileRows(const fs::path& dir, const fs::path& full)
{
    QuietUi ui;
    const DefinitionSource defs(dir / "defs");
    std::string error;
    const double open = p90Milliseconds(30, [&] {
        CTarn3Doc doc(defs, ui);
        return doc.LoadFile(full, error);
    });
    CTarn3Doc doc(defs, ui);
    if (open < 0 || !doc.LoadFile(full, error))
        return std::cerr << "the full configuration did not open: " << error << "\n", false;
    const double save = p90Milliseconds(30, [&] { return doc.SaveFile(dir / "saved.T3X", error); });
    const double fresh = p90Milliseconds(30, [&] {
        CTarn3Doc doc(defs, ui);
        doc.OnNewDocument();
        return true;
    });
    if (save < 0)
        return std::cerr << "the full configuration was not saved: " << error << "\n", false;
    row("full .T3X open (p90 of 30)", fixed(open, 2, "ms"), "<= 5 ms", open <= 5);
    row("full .T3X save, fsync included (p90 of 30)", fixed(save, 2, "ms"), "<= 20 ms", save <= 20);
    row("new document, definition load (p90 of 30)", fixed(fresh, 2, "ms"), "", true);
    return true;
}

struct Session {
    RunResult readAll, equationDump, databaseDump, reportDump, translationDump, translationRead, totals, eventLog;
};

bool runSession(Run run, bool pace, const std::string& simPath, Session& cli, Session& desktop, const fs::path& keep)
{
    Sim sim;
    if (!startSim(sim, simPath, run.link, pace))
        return std::cerr << "the simulator did not start\n", false;
    run.path = Path::CommandLine;
    cli.readAll = readAll(run, pace ? keep / "full.T3X" : fs::path());
    cli.equationDump = equationDump(run);
    cli.databaseDump = databaseDump(run);
    cli.reportDump = reportDump(run);
    cli.translationDump = translationTransfer(run, true);
    cli.translationRead = translationTransfer(run, false);
    cli.totals = totalsRead(run);
    cli.eventLog = eventLogRead(run);
    run.path = Path::Desktop;
    desktop.readAll = readAll(run);
    desktop.equationDump = equationDump(run);
    desktop.databaseDump = databaseDump(run);
    desktop.reportDump = reportDump(run);
    desktop.translationDump = translationTransfer(run, true);
    desktop.translationRead = translationTransfer(run, false);
    desktop.totals = totalsRead(run);
    desktop.eventLog = eventLogRead(run);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string simPath = VELQUIST_SIM_PATH;
    int baud = 38400;
    fs::path keep;
    bool filesOnly = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--files-only") == 0)
            filesOnly = true;
        else if (std::strcmp(argv[i], "--sim") == 0 && hasValue)
            simPath = argv[++i];
        else if (std::strcmp(argv[i], "--baud") == 0 && hasValue)
            baud = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--keep") == 0 && hasValue)
            keep = argv[++i];
    }
    // The desktop's windows without a screen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (filesOnly && !keep.empty())
        return fileRows(keep, keep / "full.T3X") ? 0 : 1;

    const fs::path dir = fs::temp_directory_path() / ("velquist-wire-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    if (keep.empty())
        keep = dir;
    fs::create_directories(keep);
    const Run run{keep, dir / "link", baud, Path::CommandLine};

    Session cliUnpaced, desktopUnpaced, cliPaced, desktopPaced;
    if (!runSession(run, false, simPath, cliUnpaced, desktopUnpaced, keep) ||
        !runSession(run, true, simPath, cliPaced, desktopPaced, keep))
        return 1;
    const std::pair<const char*, RunResult Session::*> transfers[] = {
        {"read all", &Session::readAll},
        {"equation dump", &Session::equationDump},
        {"database dump", &Session::databaseDump},
        {"report dump", &Session::reportDump},
        {"translation dump", &Session::translationDump},
        {"translation read", &Session::translationRead},
        {"totals read", &Session::totals},
        {"event log read", &Session::eventLog},
    };
    int status = 0;
    for (const Session* s : {&cliUnpaced, &desktopUnpaced, &cliPaced, &desktopPaced})
        for (const auto& [what, member] : transfers)
            if (!(s->*member).ok)
                status = (std::cerr << what << " failed\n", 1);
    if (status != 0)
        return status;

    std::printf("Transfers against velquist-sim paced at %d bit/s\n", baud);
    for (const auto& [what, member] : transfers) {
        transferRows(std::string(what) + ", command line", cliPaced.*member, cliUnpaced.*member, baud);
        transferRows(std::string(what) + ", desktop", desktopPaced.*member, desktopUnpaced.*member, baud);
        compareRow(what, desktopPaced.*member, cliPaced.*member, baud);
    }
    std::printf("\nFiles\n");
    const bool filesOk = fileRows(keep, keep / "full.T3X");
    fs::remove_all(dir);
    return filesOk ? 0 : 1;
}
