#pragma once

#include "comm/Dcb.h"
#include "console/ConsoleUi.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velquist::cli {

// The options every command shares: how to reach the controller (port, protocol, addresses,
// line settings), the traffic trace, the definitions folder and the answer to failures. They
// may stand before or after the command's name. Each accessor gives nothing when the option
// was not given, so that a document's own settings stay unless the command line says
// otherwise.
class CommonOptions {
public:
    enum Protocol { Terminal = 0, Minicomputer = 1 };

    void AddTo(CLI::App& app);
    // The rates of the baud table, for messages: "600, 1200, ..., 38400".
    static std::string BaudRates();

    // --port as a COM number; a device path stands for COM1.
    std::optional<int> PortNumber() const;
    // --port when it names a device instead of a number.
    std::optional<std::string> DevicePath() const;
    std::optional<int> ProtocolType() const;
    std::optional<int> Address() const;
    // --arms: the addresses of arms 2..6 (0 = arm not addressable); unlisted arms are 0.
    std::optional<std::vector<int>> ArmAddresses() const;

    bool HasLineSettings() const;
    // The stored settings of a port with the given line options put over them.
    Dcb ApplyLineSettings(Dcb stored) const;

    std::filesystem::path TraceFile() const { return m_trace; }
    // --defs, else the program's definitions folder.
    std::filesystem::path DefinitionsDir() const;
    ConsoleUi::OnError OnError() const;

private:
    static bool given(const CLI::Option* o) { return o && o->count() > 0; }

    std::string m_port;
    std::string m_protocol;
    int m_address = 1;
    std::string m_arms;
    std::uint32_t m_baud = 38400;
    int m_dataBits = 8;
    std::string m_parity;
    int m_stopBits = 1;
    std::filesystem::path m_trace;
    std::filesystem::path m_defs;
    std::string m_onError = "abort";

    CLI::Option* m_portOption = nullptr;
    CLI::Option* m_protocolOption = nullptr;
    CLI::Option* m_addressOption = nullptr;
    CLI::Option* m_armsOption = nullptr;
    CLI::Option* m_baudOption = nullptr;
    CLI::Option* m_dataBitsOption = nullptr;
    CLI::Option* m_parityOption = nullptr;
    CLI::Option* m_stopBitsOption = nullptr;
    CLI::Option* m_defsOption = nullptr;
};

} // namespace velquist::cli
