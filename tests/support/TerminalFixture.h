#pragma once

#include "terminal/CommandInterpreter.h"
#include "terminal/EmulatorHost.h"
#include "terminal/TerminalSession.h"

#include "TransferFixture.h"

#include <fstream>
#include <sstream>

namespace velquist::test {

// A terminal on a document whose COM1 leads to the fake controller; the host runs posted
// macro lines in a loop and records what the window would show.
class TerminalFixture : public TransferFixture {
public:
    // Progress windows that write into the host's record, and cancel after `cancelAfterPumps`.
    class HostProgress : public RecordingProgress {
    public:
        explicit HostProgress(TerminalFixture& f) : m_f(f) {}
        void SetCaption(std::string_view c) override { m_f.captions.emplace_back(c); }
        void SetText(std::string_view t) override { m_f.texts.emplace_back(t); }
        void PeekAndPump(bool, bool) override
        {
            if (m_f.cancelAfterPumps >= 0 && ++m_f.pumps >= m_f.cancelAfterPumps)
                cancelled = true;
        }

    private:
        TerminalFixture& m_f;
    };

    class Host : public LoopHost {
    public:
        explicit Host(TerminalFixture& f) : m_f(f) {}
        std::unique_ptr<Progress> CreateProgress() override { return std::make_unique<HostProgress>(m_f); }
        void CloseEmulator() override { m_f.closed = true; }
        void Prompt(std::string_view text) override { m_f.prompts.emplace_back(text); }

    private:
        TerminalFixture& m_f;
    };

    TerminalFixture() : host(*this)
    {
        session.nowSeconds = [this] { return clock++; };
        session.rest = [] {};
        session.reportFile = dir / "REPORT.TXT";
    }

    CommandInterpreter& Terminal()
    {
        if (!terminal)
            terminal = std::make_unique<CommandInterpreter>(*doc, ports, session, ui, host);
        return *terminal;
    }
    void OpenPort() { ports.OpenPort(1, false, nullptr); }

    // Types a line and Enter, then runs the macro lines it started.
    void Type(const std::string& line)
    {
        Terminal().TypeLine(line);
        RunPosted();
    }
    // Executes a line as a macro line is executed (no typing rules), then what it started.
    void Run(const std::string& line)
    {
        Terminal().m_command = line;
        Terminal().m_address = doc->ArmAddress(Terminal().m_arm);
        Terminal().ExecuteCommand();
        RunPosted();
    }
    void RunPosted()
    {
        while (host.TakePosted())
            Terminal().ExecuteCommand();
    }
    std::filesystem::path Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> texts;
        for (const auto& [address, text] : controller->commands)
            texts.push_back(text);
        return texts;
    }

    TerminalSession session;
    Host host;
    std::unique_ptr<CommandInterpreter> terminal;
    std::int64_t clock = 1000;
    int pumps = 0;
    int cancelAfterPumps = -1;
    std::vector<std::string> captions, texts, prompts;
    bool closed = false;
};

} // namespace velquist::test
