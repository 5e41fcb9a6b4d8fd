/*
 * Holds one controller configuration and its file format. The constructor builds the directory
 * chain from the definitions. The setters keep port, protocol, addresses, code page and model
 * inside their ranges. UpdateArmLayout turns Config values into the per-arm counts the tree shows.
 * Save writes the 74-byte header, the connection fields, the title and the description, then one
 * ValueRecord per non-empty value. Load reads and checks all of that before it changes anything,
 * then clears every value and applies the records it read.
 */
#include "document/CTarn3Doc.h"

#include "Version.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "document/CFileHeader.h"
#include "document/ValueRecord.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "model/DefinitionSource.h"
#include "text/CharacterSet.h"
#include "text/Format.h"
#include "text/LeadingNumber.h"
#include "ui/Ui.h"

#include <algorithm>
#include <cstdio>

namespace velquist {

// The WaitCursor lives until the constructor returns, so it spans the whole definition load in
// buildDirectories.
CTarn3Doc::CTarn3Doc(const DefinitionSource& definitions, Ui& ui) : m_ui(ui)
{
    WaitCursor wait(ui);
    buildDirectories(definitions);
}

CTarn3Doc::~CTarn3Doc()
{
    // The observers let go while the directories and records are still there.
    NotifyClosing();
}

// Each type in chain order is loaded once from the definitions, then copied to the count the
// document's shape asks for. Meter and product directories count their records once per arm. With
// 40 records, six meters and six arms, the six meter directories add 6 × 40 × 6 = 1440 to the
// parameter count.
void CTarn3Doc::buildDirectories(const DefinitionSource& definitions)
{
    for (int type : CDirectory::ChainOrder()) {
        auto first = std::make_unique<CDirectory>(CDirectory::ShapeOf(type));
        if (!definitions.Load(*first)) {
            // A missing Config directory stops the build, so no later type is loaded; any other
            // missing type is only skipped.
            if (type == CDirectory::Config)
                return; // without the configuration directory the document has none at all
            continue;
        }
        // One arm directory per arm, one meter (product) directory per meter (product).
        const int copies = type == CDirectory::Arm       ? m_arms
                           : type == CDirectory::Meter   ? m_meters
                           : type == CDirectory::Product ? m_products
                                                         : 1;
        const int perDirectory = (type == CDirectory::Meter || type == CDirectory::Product) ? m_arms : 1;
        CDirectory* last = first.get();
        m_directories.push_back(std::move(first));
        m_parameterCount += last->RecordCount() * perDirectory;
        // Each copy is made from the one before it, so the copies follow their original directly
        // in m_directories.
        for (int i = 1; i < copies; ++i) {
            auto copy = last->MakeCopy();
            last = copy.get();
            m_directories.push_back(std::move(copy));
            m_parameterCount += last->RecordCount() * perDirectory;
        }
    }
}

// Resets only the connection settings and the model; values and description are left as the
// constructor made them.
void CTarn3Doc::OnNewDocument()
{
    m_model = kControllerModel;
    m_armAddresses = {1, 2, 3, 4, 5, 6};
    m_codePage = 0;
    m_port = 0;
    // A new document speaks the Minicomputer protocol, as the new-configuration wizard sets.
    m_protocol = Minicomputer;
}

bool CTarn3Doc::SetPort(int port)
{
    // Out-of-range ports are refused without touching m_port; 0 stays allowed as "not assigned".
    if (port < 0 || port > kMaxPort)
        return false;
    m_port = port;
    return true;
}

bool CTarn3Doc::SetProtocol(int protocol)
{
    if (protocol != Terminal && protocol != Minicomputer)
        return false;
    m_protocol = protocol;
    return true;
}

// An arm outside 0..5 reads as 0, the same value an unaddressable arm has.
int CTarn3Doc::ArmAddress(int arm) const { return arm >= 0 && arm < kArms ? m_armAddresses[std::size_t(arm)] : 0; }

bool CTarn3Doc::SetArmAddress(int arm, int address)
{
    if (arm < 0 || arm >= kArms || !IsValidAddress(address))
        return false;
    m_armAddresses[std::size_t(arm)] = address;
    return true;
}

bool CTarn3Doc::SetCodePage(int codePage)
{
    if (codePage < 0 || codePage >= CharacterSet::kCount)
        return false;
    m_codePage = codePage;
    return true;
}

// substr keeps the first 32 chars and leaves a shorter description whole.
void CTarn3Doc::SetDescription(const std::string& description) { m_description = description.substr(0, 32); }

// Models 0..8 are accepted. Only the display terminal changes the arm layout here; other models
// keep m_configuredArms until the next UpdateArmLayout.
bool CTarn3Doc::SetModel(int model)
{
    if (model < 0 || model > kDisplayTerminalModel)
        return false;
    m_model = model;
    if (model == kDisplayTerminalModel)
        m_configuredArms = 0; // a display terminal has no arms to show
    return true;
}

// Copies of a type come after their original in the chain, so this finds the original.
CDirectory* CTarn3Doc::FirstDirectory(int type) const
{
    for (const auto& d : m_directories)
        if (d->Type() == type)
            return d.get();
    return nullptr;
}

CParam* CTarn3Doc::FindParam(int directoryType, int code) const
{
    CDirectory* dir = FirstDirectory(directoryType);
    return dir ? dir->FindParam(code) : nullptr;
}

// Options are only appended when n is a valid index. For example, n = 2 with options {"Off", "On",
// "Auto"} stores "2 Auto". A negative index stores nothing.
void CTarn3Doc::SetParamNumber(int directoryType, int code, int index, int n)
{
    CParam* p = FindParam(directoryType, code);
    if (!p)
        return;
    std::string value = std::to_string(n);
    if (p->HasOptions() && n >= 0 && n < int(p->options.size()) && n <= p->OptionCount() - 1)
        value += " " + p->options[std::size_t(n)];
    if (index >= 0)
        p->SetValue(std::size_t(index), value);
}

void CTarn3Doc::SetParamText(int directoryType, int code, int index, const std::string& text)
{
    CParam* p = FindParam(directoryType, code);
    if (p && index >= 0)
        p->SetValue(std::size_t(index), text);
}

bool CTarn3Doc::ConfigNumber(int code, int& value) const
{
    const CParam* p = FindParam(CDirectory::Config, code);
    if (!p)
        return false;
    // LeadingNumber::ToInt is applied to the whole stored text at index 0, option text included.
    value = LeadingNumber::ToInt(p->Value(0));
    return true;
}

bool CTarn3Doc::UpdateArmLayout()
{
    int configured = 0;
    if (!ConfigNumber(1, configured))
        return false;
    // A count above kArms is reported and cut to kArms; a negative count becomes 0 at the max
    // below.
    if (configured > kArms) {
        char text[100];
        std::snprintf(text, sizeof text, "The maximum number of arms supported by this firmware is %d", kArms);
        m_ui.MessageBox(text);
        configured = kArms;
    }
    m_configuredArms = std::max(configured, 0);
    // Everything is reset before the recount, so arms beyond the configured count end with 0
    // meters and 0 products.
    m_baysInUse = 0;
    m_metersPerArm.fill(0);
    m_productsPerArm.fill(0);

    const CParam* bays = FindParam(CDirectory::Arm, 109);
    for (int i = 0; i < m_configuredArms; ++i) {
        // A zero address only warns; the arm is still laid out.
        if (m_armAddresses[std::size_t(i)] == 0) {
            char text[300];
            std::snprintf(text, sizeof text,
                          "You have configured Arm %d for use, but the arm address is 0. \nSelect 'Options|Options for "
                          "this Tarnvale III...' and enter a valid address (1-99)",
                          i + 1);
            m_ui.MessageBox(text);
        }
        int armType = 0;
        // Arm i reads its type from code 2+2i and its count from 3+2i. For arm index 1 that is
        // codes 4 and 5, plus code 15 for the type-5 meter count.
        if (ConfigNumber(2 + 2 * i, armType)) {
            auto& meters = m_metersPerArm[std::size_t(i)];
            auto& productsOfArm = m_productsPerArm[std::size_t(i)];
            // Both counts start at 1 once the type code exists. A type of 0 or a missing count
            // code leaves them at 1.
            meters = productsOfArm = 1;
            int count = 0;
            if (armType != 0 && ConfigNumber(3 + 2 * i, count)) {
                // The tree shows at most the six meters and products a controller has.
                productsOfArm = std::clamp(count, 0, kArms);
                // Types 2 and 3 get one meter per product. Type 5 overrides that with its own
                // meter count, and other types keep one meter.
                if (armType == 2 || armType == 3)
                    meters = productsOfArm;
                int meterCount = 0;
                // The stored value is one less than the meter count: 3 gives 4 meters, and
                // anything past 5 gives 6.
                if (armType == 5 && ConfigNumber(14 + i, meterCount)) // widened: the value may be INT_MAX
                    meters = int(std::clamp<long long>(static_cast<long long>(meterCount) + 1, 0, kArms));
            }
        }
        if (bays) {
            // Bays in use is the largest per-arm value of code 109, capped at 2. Arm values 1 and
            // 3 give 2.
            const int inUse = LeadingNumber::ToInt(bays->Value(std::size_t(i)));
            if (inUse > m_baysInUse)
                m_baysInUse = std::min(inUse, 2);
        }
    }

    // A digital input with function 45..48 (bay B inputs) means both bays are in use. Only the
    // digital-input section is walked: the same numbers mean other things elsewhere.
    const CDirectory* config = FirstDirectory(CDirectory::Config);
    // Code 301 starts the walk. If it is missing, find_if returns end, i starts at size() and the
    // loop does not run.
    if (const CSubdirectory* inputs = config ? config->SectionForCode(301) : nullptr) {
        const std::vector<CParam*>& records = inputs->Records();
        auto it = std::find_if(records.begin(), records.end(), [](const CParam* p) { return p->code == 301; });
        // Every second record from code 301 is read, at most 43 of them.
        for (std::size_t i = std::size_t(it - records.begin()), step = 0; i < records.size() && step < 43;
             i += 2, ++step) {
            const int function = LeadingNumber::ToInt(records[i]->Value(0));
            if (function >= 45 && function <= 48)
                m_baysInUse = 2;
        }
    }
    return true;
}

// Copies are skipped, and only the directory each type loaded is walked. Each value is emptied and
// the security level is set to -1.
void CTarn3Doc::clearValues()
{
    for (const auto& dir : m_directories) {
        if (dir->IsCopy())
            continue;
        for (CParam* p : dir->Records()) {
            std::fill(p->values.begin(), p->values.end(), std::string());
            p->securityLevel = -1;
        }
    }
}

// The header is 74 bytes, followed by nine i32 fields (36 bytes) and two 33-byte text fields. That
// is 74 + 36 + 66 = 176, which is kHeadSize; the value records follow.
std::vector<std::uint8_t> CTarn3Doc::Save() const
{
    ArchiveWriter ar;
    CFileHeader::ForType(kMagic, kFileTypeText).Write(ar);
    ByteWriter& out = ar.bytes();
    out.i32le(m_port);
    for (int i = 0; i < kArms; ++i) // the base address, then arms 2..6
        out.i32le(m_armAddresses[std::size_t(i)]);
    out.i32le(m_protocol);
    out.i32le(m_codePage);
    ar.writeTextField(Title());
    ar.writeTextField(m_description);

    // Empty values are not written. Load's clearValues makes them empty again, so the round trip
    // keeps them.
    auto writeRecords = [&out](const CDirectory& dir, int index, const CSubdirectory& section) {
        for (const CParam* p : section.Records()) {
            const std::string& value = p->Value(std::size_t(index));
            if (!value.empty())
                ValueRecord{dir.Type(), index, p->code, value, std::int16_t(p->securityLevel)}.Write(out);
        }
    };
    for (const auto& dir : m_directories) {
        // Meter and product directories are written once per arm. With InstanceIndex 2 and
        // InstanceCount 6, arm 3 writes at index 2 + 3 × 6 = 20, unless the directory's sections
        // carry their own index.
        const bool perArm = dir->Type() == CDirectory::Meter || dir->Type() == CDirectory::Product;
        const int armCount = perArm ? kArms : 1;
        for (int arm = 0; arm < armCount; ++arm) {
            for (const CSubdirectory* section : dir->Sections()) {
                const int index =
                    dir->PerInstanceSections() ? section->Index() : dir->InstanceIndex() + arm * dir->InstanceCount();
                writeRecords(*dir, index, *section);
            }
        }
    }
    return ar.take();
}

bool CTarn3Doc::Load(std::span<const std::uint8_t> file, std::string& error)
{
    // Read everything first, so that a refused file changes nothing.
    CFileHeader header;
    // The file's fields are staged in locals and copied into the document only after every check
    // passes.
    std::int32_t filePort = 0, base = 0, fileProtocol = 0, fileCodePage = 0;
    std::array<std::int32_t, kArms> addresses{};
    std::string fileDescription;
    std::vector<ValueRecord> records;
    try {
        ArchiveReader ar(file);
        header.Read(ar);
        if (header.magic != kMagic) {
            error = "Unexpected file format.";
            return false;
        }
        filePort = ar.readI32();
        base = ar.readI32();
        addresses[0] = base;
        for (int i = 1; i < kArms; ++i)
            addresses[std::size_t(i)] = ar.readI32();
        fileProtocol = ar.readI32();
        fileCodePage = ar.readI32();
        ar.readTextField(); // the title it had when saved
        fileDescription = ar.readTextField();
        // The value records are read from the bytes after the fixed head, at the reader's
        // position.
        records = ValueRecord::ReadAll(file.subspan(ar.position()));
    } catch (const ArchiveError& e) {
        error = std::string("The file is damaged: ") + e.what();
        return false;
    }
    // The port and the addresses choose the line and the controller that later commands go to:
    // a value outside what the program can hold (an address cut to 8 bits reaches another
    // controller) means a damaged or foreign file.
    if (filePort < 0 || filePort > kMaxPort) {
        error = Format("The file is damaged: its port %d is outside 0..%d.", int(filePort), kMaxPort);
        return false;
    }
    for (int i = 0; i < kArms; ++i) {
        if (!IsValidAddress(addresses[std::size_t(i)])) {
            error = Format("The file is damaged: the address %d of arm %d is outside 0..%d.",
                           int(addresses[std::size_t(i)]), i + 1, kMaxAddress);
            return false;
        }
    }
    if (fileProtocol != Terminal && fileProtocol != Minicomputer) {
        error = Format("The file is damaged: its protocol %d is unknown.", int(fileProtocol));
        return false;
    }
    if (fileCodePage < 0 || fileCodePage >= CharacterSet::kCount) {
        error = Format("The file is damaged: its character set %d is unknown.", int(fileCodePage));
        return false;
    }

    // A different revision only warns; the load still goes on.
    if (header.revision < kProgramRevision)
        m_ui.MessageBox(
            Format("This file was last saved with Velquist Revision %.2f\nProgram codes added after Revision "
                   "%.2f will not yet have values programmed.",
                   double(header.revision), double(header.revision)));
    else if (header.revision > kProgramRevision)
        m_ui.MessageBox(
            Format("This file was created with a newer revision Velquist (Rev%.2f). Not all data will be "
                   "loaded.\nWarning: Saving the file from this Velquist (rev %.2f) may result in data loss.",
                   double(header.revision), double(kProgramRevision)));

    // Every check has passed, so from here the document takes the file's values.
    m_port = filePort;
    for (int i = 0; i < kArms; ++i)
        m_armAddresses[std::size_t(i)] = addresses[std::size_t(i)];
    m_protocol = fileProtocol;
    m_codePage = fileCodePage;
    SetDescription(fileDescription);

    // Values are cleared before the records are applied, so codes the file has no record for end
    // up empty.
    clearValues();
    for (const ValueRecord& r : records) {
        // Each record goes to the first directory of its type, at the index it was saved with.
        CParam* p = FindParam(r.directoryType, r.code);
        if (!p)
            continue; // no definition for it: dropped
        // A negative index skips the value but still sets the security level.
        if (r.index >= 0)
            p->SetValue(std::size_t(r.index), r.text);
        p->securityLevel = r.SecurityLevel();
    }
    return true;
}

} // namespace velquist
