#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

// The command lines of the two companion display programs, built by the program that hands
// the line over and read back by the companions:
//   remote display       " MASTER COM<n>" and " QUAD" for a four-line unit;
//   interactive display  " COM<n> ARMS 01,02,..." with the arm addresses in arm order.
class CompanionCommandLine {
public:
    static constexpr const char* kRemoteDisplayProgram = "RE3ZuvadaDevudir";
    static constexpr const char* kInteractiveDisplayProgram = "DU3ZER";
    static constexpr int kMaxArms = 6;
    // How a companion tells the main program that it has finished: it connects to the local
    // socket named in this environment variable and writes its message and a line end.
    static constexpr const char* kReturnSocketVariable = "VELQUIST_RETURN_SOCKET";
    static constexpr const char* kRemoteDisplayDone = "RemoteDisplayDone";
    static constexpr const char* kInteractiveDisplayDone = "MMIDone";

    // What a companion reads from its arguments.
    struct Parsed {
        bool master = false; // remote display (MASTER) or interactive display (ARMS)
        int port = 0; // 1..99
        bool quad = false; // a four-line unit (remote display only)
        std::vector<int> addresses; // the arms' addresses (interactive display only)
    };

    static std::string RemoteDisplay(int port, bool quad);
    // The addresses in arm order up to the first 0, at most six, each "%02d", joined by ",".
    static std::string InteractiveDisplay(int port, std::span<const int> armAddresses);
    // The words of a command line: the argument list the program is started with.
    static std::vector<std::string> Arguments(std::string_view commandLine);

    // Reads a companion's arguments (without the program's name); nothing, with `error` set,
    // when they are not one of the two forms above.
    static std::optional<Parsed> Parse(const std::vector<std::string>& arguments, std::string& error);

private:
    static std::optional<int> PortOf(std::string_view word);
    static std::optional<std::vector<int>> AddressesOf(std::string_view list);
};

} // namespace velquist
