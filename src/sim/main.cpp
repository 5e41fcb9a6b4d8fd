#include "FrameLog.h"
#include "Line.h"
#include "LineRunner.h"
#include "PseudoTerminal.h"
#include "SimOptions.h"
#include "StateFile.h"
#include "SymbolicLink.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <optional>
#include <random>

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

int Fail(const std::string& error, int code)
{
    std::cerr << "velquist-sim: " << error << "\n";
    return code;
}

// Exit codes: 1 the line could not be set up (or the state not saved), 2 the command line
// or the state file is unusable.
constexpr int kLineFailed = 1;
constexpr int kBadUsage = 2;

} // namespace

int main(int argc, char** argv)
{
    using namespace velquist::sim;
    SimOptions options;
    if (auto code = options.Parse(argc, argv, std::cout, std::cerr))
        return *code;

    std::string error;
    Line line;
    for (const auto& settings : options.controllers()) {
        if (!line.AddController(settings, error))
            return Fail(error, kBadUsage);
    }
    std::optional<StateFile> state;
    if (!options.stateFile().empty()) {
        state.emplace(options.stateFile());
        if (!state->Load(line, error))
            return Fail(error, kBadUsage);
    }
    PseudoTerminal pty;
    if (!pty.Open(error))
        return Fail(error, kLineFailed);
    SymbolicLink link;
    if (!options.link().empty() && !link.Create(options.link(), pty.path(), error))
        return Fail(error, kLineFailed);

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    std::cout << pty.path() << std::endl;

    FrameLog log(options.verbose() ? &std::cerr : nullptr);
    const std::uint32_t seed = options.faults().seed.value_or(std::random_device{}());
    log.Note("fault seed " + std::to_string(seed));
    LineRunner runner(pty, line, options.faults(), seed, log);
    if (state) {
        // Save when a programming session has ended, not after every single code.
        runner.SetAfterFrame([&] {
            if (state->Changed(line) && !line.AnyInProgramMode() && !state->Save(line, error))
                std::cerr << "velquist-sim: " << error << "\n";
        });
    }
    runner.Run(g_stop);
    // Saved even unchanged, so a first run leaves a file to look at and edit.
    if (state && !state->Save(line, error))
        return Fail(error, kLineFailed);
    return 0;
}
