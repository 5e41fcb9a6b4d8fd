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
    // Ports 1..99 (0 = not assigned); arm addresses 1..99 (0 = the arm is not addressable).
    static constexpr int kMaxPort = 99;
    static constexpr int kMaxAddress = 99;
    // Model indexes: the controller of the model list, and a display terminal (no entry).
    static constexpr int kModelCount = 8;
    static constexpr int kControllerModel = 7;
    static constexpr int kDisplayTerminalModel = 8;

    // Connection states: no port; a port without a valid controller; the controller
    // identified; identified and accepting programming (also a display terminal or an
    // unrecognised device).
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

    // The .T3X image of the document. A caller in state 4 ends the controller's programming
    // mode once the file is saved.
    std::vector<std::uint8_t> Save() const override;
    // Loads a .T3X image; false (with the document unchanged) when the file is refused.
    bool Load(std::span<const std::uint8_t> file, std::string& error) override;
    // A value record for every code (below 1100) and every value index (below 50) of the eight
    // directory types: more than any controller can define.
    std::uintmax_t MaxFileSize() const override { return kHeadSize + kValueRecordSize * 8 * 1100 * 50; }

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

    // The way to the controller. Each setter refuses (false, nothing changed) a value outside
    // its range.
    int Port() const { return m_port; }
    bool SetPort(int port);
    int Protocol() const { return m_protocol; }
    bool SetProtocol(int protocol);
    // Arm 1's address is the base address.
    int BaseAddress() const { return m_armAddresses[0]; }
    // 0 for an arm outside 0..5.
    int ArmAddress(int arm) const;
    const std::array<int, kArms>& ArmAddresses() const { return m_armAddresses; }
    bool SetArmAddress(int arm, int address);
    static bool IsValidAddress(int address) { return address >= 0 && address <= kMaxAddress; }
    // Index into the character-set list.
    int CodePage() const { return m_codePage; }
    bool SetCodePage(int codePage);
    const std::string& Description() const { return m_description; }
    // Kept to its first 32 characters.
    void SetDescription(const std::string& description);

    // The connection, as identification and edits find it. The port reference is held while
    // PortHeld() (taken and let go by the device connection).
    State ConnectionState() const { return m_connectionState; }
    void SetConnectionState(State state) { m_connectionState = state; }
    bool PortHeld() const { return m_portHeld; }
    void SetPortHeld(bool held) { m_portHeld = held; }
    // 0..7 from the model list, 8 for a display terminal, which has no arms.
    int Model() const { return m_model; }
    bool SetModel(int model);

    // The shape built with the directories.
    int Arms() const { return m_arms; }
    int Meters() const { return m_meters; }
    int Products() const { return m_products; }
    int Recipes() const { return m_recipes; }
    int Additives() const { return m_additives; }
    // Every value of every directory: the length of a whole-document transfer.
    int ParameterCount() const { return m_parameterCount; }

    // The arm layout of the last UpdateArmLayout().
    int ConfiguredArms() const { return m_configuredArms; }
    int BaysInUse() const { return m_baysInUse; }
    const std::array<int, kArms>& MetersPerArm() const { return m_metersPerArm; }
    const std::array<int, kArms>& ProductsPerArm() const { return m_productsPerArm; }

    Ui& ui() const { return m_ui; }

private:
    void buildDirectories(const DefinitionSource& definitions);
    void clearValues();

    Ui& m_ui;
    std::vector<std::unique_ptr<CDirectory>> m_directories;

    std::array<int, kArms> m_armAddresses{1, 2, 3, 4, 5, 6};
    bool m_portHeld = false;
    int m_codePage = 0;
    int m_protocol = Minicomputer;
    int m_port = 0;
    std::string m_description;
    State m_connectionState = NoPort;
    int m_model = kControllerModel;
    int m_arms = kArms;
    int m_meters = kArms;
    int m_products = kArms;
    int m_recipes = 50;
    int m_additives = 24;
    int m_parameterCount = 0;
    int m_configuredArms = 1;
    int m_baysInUse = 0;
    std::array<int, kArms> m_metersPerArm{};
    std::array<int, kArms> m_productsPerArm{};
};

} // namespace velquist
