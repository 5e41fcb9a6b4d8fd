#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace velquist {

class CParam;
class MiniProtocol;
class PortRegistry;
class Progress;
class Ui;

// Builds PARAM.DAT and the .SD3 files from the controller on COM1 with binary "SV "
// requests, one definition per request. A request that fails asks Retry or Cancel, as
// every transfer's failures do. The file is written only when the whole build succeeded, so
// a failed or cancelled build leaves no half-written file behind.
class DefinitionBuilder {
public:
    static constexpr int kPort = 1;

    DefinitionBuilder(PortRegistry& ports, Ui& ui) : m_ports(ports), m_ui(ui) {}

    // The data-item catalogue: groups 0..38, hundreds 0..9, items 0..99.
    bool BuildCatalogue(const std::filesystem::path& file, Progress* progress = nullptr);
    // One directory's definitions (type 0..7).
    bool BuildDirectory(int directoryType, const std::filesystem::path& file, Progress* progress = nullptr);

    // A definition from the data of a reply (the payload after the echo and status word);
    // nothing when the data is too short to hold the fixed fields.
    static std::optional<CParam> ParseDefinition(std::span<const std::uint8_t> data, std::uint16_t code);

private:
    // The open Minicomputer port on COM1 (opened when needed), or null after a message; a
    // port refused for binary messages that nobody else uses is closed again.
    MiniProtocol* port();
    // Sends one request: 1 with the definition in `out`, 0 when the controller has no such
    // item, -1 when the build must stop.
    int request(MiniProtocol& port, std::span<const std::uint8_t> req, std::uint16_t code, std::optional<CParam>& out,
                Progress* progress);

    PortRegistry& m_ports;
    Ui& m_ui;
};

} // namespace velquist
