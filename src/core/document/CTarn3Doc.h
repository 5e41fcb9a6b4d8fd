#pragma once

#include "document/CDocument.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velquist {

class CDirectory;
class CParam;
class DefinitionSource;
class Ui;

// One controller configuration: every program-code value of every directory, the way to
// reach the controller (port, protocol, arm addresses), the code page of its texts and the
// state of the connection. Saved as a .T3X file.
class CTarn3Doc : public CDocument {
public:
    static constexpr int kArms = 6;
    static constexpr std::uint32_t kMagic = 0x7737;
    static constexpr const char* kFileTypeText = "Tarnvale III Data File (.T3X) ";
    static constexpr std::size_t kHeadSize = 176;
    static constexpr std::size_t kValueRecordSize = 54; // ValueRecord::kSize

    // Connection states.
    enum State { NoPort = 0, NoController = 1, Identified = 2, Programmable = 4 };
    // Protocols.
    enum Protocol { Terminal = 0, Minicomputer = 1 };

    // Builds the directory chain (Config, System, 6 x Arm, 6 x Meter, 6 x Product, Bay A,
    // Bay B, Recipe) from the definitions; without Config the document has no directories.
    CTarn3Doc(const DefinitionSource& definitions, Ui& ui);
    ~CTarn3Doc() override;

    // The defaults of a new document: base address 1, arms 2..6 at 2..6, code page 0, no port,
    // the Minicomputer protocol (as the new-configuration wizard uses).
    void OnNewDocument();

    // The .T3X image of the document.
    std::vector<std::uint8_t> Save() const;
    // Loads a .T3X image; false (with the document unchanged) when the file is refused.
    bool Load(std::span<const std::uint8_t> file, std::string& error);
    // Saves atomically (the old file stays intact on failure) and takes the path as the
    // document's. A caller in state 4 ends the controller's programming mode afterwards.
    bool SaveFile(const std::filesystem::path& path, std::string& error) override;
    bool LoadFile(const std::filesystem::path& path, std::string& error) override;

    const std::vector<std::unique_ptr<CDirectory>>& Directories() const { return m_directories; }
    // The first directory of a type, or null.
    CDirectory* FirstDirectory(int type) const;
    CParam* FindParam(int directoryType, int code) const;
    // "%d", or "%d %s" with the option text when the record has an option list that holds n.
    void SetParamNumber(int directoryType, int code, int index, int n);
    void SetParamText(int directoryType, int code, int index, const std::string& text);
    // The value at index 0 of a Config code as a number, or nothing when the code is missing.
    bool ConfigNumber(int code, int& value) const;

    // Derives configured arms, bays in use and the meters and products of each arm from the
    // configuration values; false when Config code 1 does not exist.
    bool UpdateArmLayout();

    // Members (kept public as plain data, like the record they describe).
    int baseAddress = 1;
    std::array<int, kArms> armAddresses{1, 2, 3, 4, 5, 6};
    bool portHeld = false;
    int codePage = 0;
    int protocol = Minicomputer;
    int port = 0;
    std::string description;
    int connectionState = NoPort;
    int model = 7;
    int arms = kArms;
    int meters = kArms;
    int products = kArms;
    int recipes = 50;
    int additives = 24;
    int parameterCount = 0;
    int currentArm = 0;
    int configuredArms = 1;
    int baysInUse = 0;
    std::array<int, kArms> metersPerArm{};
    std::array<int, kArms> productsPerArm{};

    Ui& ui() const { return m_ui; }

private:
    void buildDirectories(const DefinitionSource& definitions);
    void clearValues();

    Ui& m_ui;
    std::vector<std::unique_ptr<CDirectory>> m_directories;
};

} // namespace velquist
