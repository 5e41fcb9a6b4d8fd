// Reads every value of a full six-arm configuration from velquist-sim and compares the time it
// takes with the pure line time of the bytes exchanged, the physical limit of the line. A
// second, unpaced run gives the program's own CPU time per command. Then the same for the
// dump of an equation set of 150 lines (one binary packet per line), and for the dump and the
// read of a full translation (every literal translated).
//
//   velquist_wire_bench [--sim PATH] [--baud 38400]

#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "equations/CEquation.h"
#include "equations/CEquationDoc.h"
#include "model/CDirectory.h"
#include "transfer/DefinitionBuilder.h"
#include "model/DefinitionSource.h"
#include "platform/ProfileFile.h"
#include "platform/SerialStreamFactory.h"
#include "retrieval/DownloadErrorLog.h"
#include "transfer/DeviceConnection.h"
#include "transfer/EquationTransfer.h"
#include "transfer/ParameterTransfer.h"
#include "transfer/TargetChooser.h"
#include "transfer/TranslationTransfer.h"
#include "translations/CTranslation.h"
#include "ui/Progress.h"
#include "ui/Ui.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>

using namespace velquist;
namespace fs = std::filesystem;

namespace {

// Counts the bytes that cross the line in both directions.
class CountingStream : public ByteStream {
public:
    CountingStream(std::unique_ptr<ByteStream> inner, std::size_t& read, std::size_t& written, std::size_t& commands)
        : m_inner(std::move(inner)), m_read(read), m_written(written), m_commands(commands)
    {
    }
    bool Open() override { return m_inner->Open(); }
    bool Configure(const LineSettings& s) override { return m_inner->Configure(s); }
    void SetReadTimeout(int ms) override { m_inner->SetReadTimeout(ms); }
    int ReadTimeout() const override { return m_inner->ReadTimeout(); }
    ReadStatus ReadByte(std::uint8_t& b) override
    {
        const ReadStatus s = m_inner->ReadByte(b);
        if (s == ReadStatus::Ok)
            ++m_read;
        return s;
    }
    bool Write(std::span<const std::uint8_t> data) override
    {
        m_written += data.size();
        if (!data.empty() && data.front() == 0x02)
            ++m_commands;
        return m_inner->Write(data);
    }
    bool PurgeReceive() override { return m_inner->PurgeReceive(); }
    bool Flush() override { return m_inner->Flush(); }
    void Close() override { m_inner->Close(); }
    int LastError() const override { return m_inner->LastError(); }
    std::string Name() const override { return m_inner->Name(); }

private:
    std::unique_ptr<ByteStream> m_inner;
    std::size_t& m_read;
    std::size_t& m_written;
    std::size_t& m_commands;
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
    std::size_t read = 0, written = 0, commands = 0;
    bool ok = false;
};

RunResult readAll(const fs::path& dir, const fs::path& link, int baud)
{
    QuietUi ui;
    ProfileFile settings(dir / "VQ3X.INI");
    settings.WriteString("Ports", "COM1", link.string());
    settings.WriteString("Comm", "COM1", std::to_string(baud) + ",N,8,1");
    RunResult r;
    SerialStreamFactory serial(settings);
    PortRegistry ports(ui, settings, [&](int com) {
        return std::make_unique<CountingStream>(serial(com), r.read, r.written, r.commands);
    });
    if (!fs::exists(dir / "defs" / "Config.SD3")) {
        fs::create_directories(dir / "defs");
        DefinitionBuilder builder(ports, ui);
        for (int type : CDirectory::ChainOrder())
            if (!builder.BuildDirectory(type, CDirectory::DefinitionFile(dir / "defs", CDirectory::ShapeOf(type).name)))
                return r;
    }
    CTarn3Doc doc(DefinitionSource(dir / "defs"), ui);
    doc.OnNewDocument();
    doc.SetPort(1);
    doc.SetProtocol(CTarn3Doc::Minicomputer);
    DownloadErrorLog log;
    ParameterTransfer transfer(doc, ports, log);
    if (DeviceConnection(doc, ports).Identify(true) < CTarn3Doc::Identified)
        return r;
    r.read = r.written = r.commands = 0;
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    r.ok = transfer.ReadAll(nullptr);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpu = cpuSeconds() - cpu0;
    return r;
}

// A progress window nobody looks at.
class NoProgress : public Progress {
public:
    void SetCaption(std::string_view) override {}
    void SetText(std::string_view) override {}
    void SetRange(int, int, int) override {}
    int SetPos(int p) override { return std::exchange(m_pos, p); }
    int GetPos() const override { return m_pos; }
    int SetStep(int s) override { return std::exchange(m_step, s); }
    int GetStep() const override { return m_step; }
    void Clear() override {}
    void Hide() override {}
    void Show() override {}
    void PeekAndPump(bool, bool) override {}
    bool Cancelled() const override { return false; }

private:
    int m_pos = 0, m_step = 1;
};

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

// Dumps the equation set to the controller the definitions were built from.
RunResult equationDump(const fs::path& dir, const fs::path& link, int baud)
{
    QuietUi ui;
    ProfileFile settings(dir / "VQ3X.INI");
    settings.WriteString("Ports", "COM1", link.string());
    settings.WriteString("Comm", "COM1", std::to_string(baud) + ",N,8,1");
    RunResult r;
    SerialStreamFactory serial(settings);
    PortRegistry ports(ui, settings, [&](int com) {
        return std::make_unique<CountingStream>(serial(com), r.read, r.written, r.commands);
    });
    CTarn3Doc doc(DefinitionSource(dir / "defs"), ui);
    doc.OnNewDocument();
    doc.SetPort(1);
    doc.SetProtocol(CTarn3Doc::Minicomputer);
    CEquationDoc set;
    fillEquationSet(set);
    TargetChooser chooser({&doc}, ports, ui);
    NoProgress progress;
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    r.ok = EquationTransfer(chooser, ui).DumpToDevice(set, progress) == TransferOutcome::Complete;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpu = cpuSeconds() - cpu0;
    return r;
}

// Dumps a full translation (every literal, the upper-case built-in texts: some 60 kB), or reads
// it back, to or from the controller the definitions were built from.
RunResult translationTransfer(const fs::path& dir, const fs::path& link, int baud, bool dump)
{
    QuietUi ui;
    ProfileFile settings(dir / "VQ3X.INI");
    settings.WriteString("Ports", "COM1", link.string());
    settings.WriteString("Comm", "COM1", std::to_string(baud) + ",N,8,1");
    RunResult r;
    SerialStreamFactory serial(settings);
    PortRegistry ports(ui, settings, [&](int com) {
        return std::make_unique<CountingStream>(serial(com), r.read, r.written, r.commands);
    });
    CTarn3Doc doc(DefinitionSource(dir / "defs"), ui);
    doc.OnNewDocument();
    doc.SetPort(1);
    doc.SetProtocol(CTarn3Doc::Minicomputer);
    CTranslation translation;
    translation.OnNewDocument();
    if (dump)
        translation.ResetToDefaults();
    TargetChooser chooser({&doc}, ports, ui);
    NoProgress progress;
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    TranslationTransfer transfer(chooser, ui);
    r.ok = (dump ? transfer.DumpToDevice(translation, progress) : transfer.ReadFromDevice(translation, progress)) ==
           TransferOutcome::Complete;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpu = cpuSeconds() - cpu0;
    return r;
}

// One row: line time against elapsed time of a paced run, CPU per command of an unpaced one.
void report(const char* what, const RunResult& paced, const RunResult& unpaced, int baud)
{
    // The simulator sends its replies at the line rate, but a pseudo-terminal hands the
    // program's own bytes over at once; on a real line they take their line time too, so it is
    // added to the elapsed time.
    const double replyTime = double(paced.read) * 10.0 / baud;
    const double requestTime = double(paced.written) * 10.0 / baud;
    const double lineTime = replyTime + requestTime;
    const double onALine = paced.seconds + requestTime;
    std::printf("%s: %zu commands, %zu bytes sent, %zu bytes received\n", what, paced.commands, paced.written,
                paced.read);
    std::printf("paced at %d bit/s: %.2f s elapsed for %.2f s of replies on the line (%+.1f %%)\n", baud, paced.seconds,
                replyTime, (paced.seconds / replyTime - 1.0) * 100.0);
    std::printf("on a real line: %.2f s against a line time of %.2f s (%+.1f %%)\n", onALine, lineTime,
                (onALine / lineTime - 1.0) * 100.0);
    std::printf("unpaced: %.2f s elapsed, program CPU %.1f us per command\n", unpaced.seconds,
                unpaced.cpu / double(unpaced.commands) * 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    std::string simPath = VELQUIST_SIM_PATH;
    int baud = 38400;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--sim") == 0)
            simPath = argv[i + 1];
        else if (std::strcmp(argv[i], "--baud") == 0)
            baud = std::atoi(argv[i + 1]);
    }
    const fs::path dir = fs::temp_directory_path() / ("velquist-wire-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    RunResult unpaced, paced, eqUnpaced, eqPaced;
    RunResult trDumpUnpaced, trDumpPaced, trReadUnpaced, trReadPaced;
    {
        Sim sim;
        if (!startSim(sim, simPath, dir / "link", false))
            return std::cerr << "the simulator did not start\n", 1;
        unpaced = readAll(dir, dir / "link", baud);
        eqUnpaced = equationDump(dir, dir / "link", baud);
        trDumpUnpaced = translationTransfer(dir, dir / "link", baud, true);
        trReadUnpaced = translationTransfer(dir, dir / "link", baud, false);
    }
    {
        Sim sim;
        if (!startSim(sim, simPath, dir / "link", true))
            return std::cerr << "the simulator did not start\n", 1;
        paced = readAll(dir, dir / "link", baud);
        eqPaced = equationDump(dir, dir / "link", baud);
        trDumpPaced = translationTransfer(dir, dir / "link", baud, true);
        trReadPaced = translationTransfer(dir, dir / "link", baud, false);
    }
    fs::remove_all(dir);
    if (!unpaced.ok || !paced.ok)
        return std::cerr << "read all failed\n", 1;
    if (!eqUnpaced.ok || !eqPaced.ok)
        return std::cerr << "equation dump failed\n", 1;
    report("read all", paced, unpaced, baud);
    report("equation dump", eqPaced, eqUnpaced, baud);
    if (!trDumpUnpaced.ok || !trDumpPaced.ok || !trReadUnpaced.ok || !trReadPaced.ok)
        return std::cerr << "translation transfer failed\n", 1;
    report("translation dump", trDumpPaced, trDumpUnpaced, baud);
    report("translation read", trReadPaced, trReadUnpaced, baud);
    return 0;
}
