/*
 * Implements the steps that commands share, on top of the objects a session owns. The constructor
 * links the console line, the UI, the settings file and a port registry whose stream factory may
 * trace to a file. Documents come from newDocument, whose DefinitionSource passes each missing
 * definition file to buildDefinitions, and that fetches the file from the controller over
 * kDefinitionsPort. applyConnection puts the command-line connection options over a new or loaded
 * configuration. The two TransferExit overloads turn transfer outcomes into exit codes.
 */
#include "CliSession.h"

#include "ExitCode.h"
#include "console/ConsoleProgress.h"
#include "console/InterruptFlag.h"
#include "document/CTarn3Doc.h"
#include "document/DocumentKinds.h"
#include "document/DocumentOptions.h"
#include "transfer/DefinitionBuilder.h"
#include "model/DefinitionSource.h"
#include "platform/AppPaths.h"
#include "platform/ComDevicePaths.h"
#include "platform/SerialStreamFactory.h"
#include "transfer/DeviceConnection.h"

namespace velquist::cli {

namespace {

// Definitions are fetched from this port, and a --device path is set as the override for this
// number.
constexpr int kDefinitionsPort = DefinitionBuilder::kPort;
// The highest arm address; in applyConnection an arm that would pass it gets 0.
constexpr int kMaxAddress = 99;

// The SerialStreamFactory is returned as the registry's StreamFactory; an empty trace path skips
// SetTraceFile.
PortRegistry::StreamFactory streams(const ProfileFile& settings, const std::filesystem::path& trace)
{
    SerialStreamFactory factory(settings);
    if (!trace.empty())
        factory.SetTraceFile(trace);
    return factory;
}

// A source that has no definitions at all: identification needs none.
class NoDefinitions : public DefinitionSource {
public:
    // The folder path is empty, and Load returns false for every directory, so no directory is
    // ever filled.
    NoDefinitions() : DefinitionSource({}) {}
    bool Load(CDirectory&) const override { return false; }
};

} // namespace

// The members are built in their declaration order: m_ui uses m_line, and m_ports uses m_ui and
// m_settings, so those must stay declared before m_ports.
CliSession::CliSession(const CommonOptions& options)
    : m_options(options), m_ui(m_line, options.OnError()), m_settings(AppPaths::SettingsFile()),
      m_ports(m_ui, m_settings, streams(m_settings, options.TraceFile()))
{
    m_ports.SetInterruptCount(&InterruptFlag::Count);
    // A device path stands for COM1, which is also where definitions are fetched from.
    if (auto path = m_options.DevicePath())
        ComDevicePaths::SetOverride(kDefinitionsPort, *path);
}

CliSession::~CliSession() = default;

// With no --port option this is port 1.
int CliSession::Port() const { return m_options.PortNumber().value_or(1); }

bool CliSession::OpenPort(int n, bool minicomputer, int settingsOf)
{
    // A port already open in the wanted protocol is reused as it is, so line options given now are
    // not applied to it.
    if (ComProtocol* port = m_ports.GetPort(n);
        port && port->m_opts.protocolType == (minicomputer ? ComProtocol::kMinicomputer : ComProtocol::kTerminal))
        return true;
    // Zero means the port's own stored settings.
    if (settingsOf == 0)
        settingsOf = n;
    // The message count lets the generic error below be skipped when the registry has already
    // reported why it failed.
    const int messages = m_ui.MessageCount();
    int opened = 0;
    // An explicit Dcb is built only when the options change something or the settings are
    // borrowed. For example, OpenPort(3, true, 1) with no line options opens COM3 with COM1's
    // stored settings.
    if (m_options.HasLineSettings() || settingsOf != n) {
        const Dcb dcb = m_options.ApplyLineSettings(DocumentOptions::LineSettings(m_settings, settingsOf));
        opened = m_ports.OpenPort(n, minicomputer, &dcb);
    } else {
        // The registry reads the stored settings itself, and refuses unusable ones.
        opened = m_ports.OpenPort(n, minicomputer, nullptr);
    }
    if (!opened && m_ui.MessageCount() == messages)
        Error("the line settings stored for COM" + std::to_string(n) + " in " + m_settings.path().string() +
              " (section \"Comm\") are not usable");
    // Only a result of 1 counts as opened; any other non-zero result returns false without the
    // message above.
    return opened == 1;
}

bool CliSession::buildDefinitions(int directoryType, const std::filesystem::path& file)
{
    // One controller that cannot be reached is enough: the other files would fail the same way.
    if (m_definitionsFailed)
        return false;
    m_line.Print("Definition file " + file.string() + " is missing: fetching it from the controller on COM1");
    std::error_code ec;
    // Errors go into ec and are not checked, so the build is tried even when the folder could not
    // be made.
    std::filesystem::create_directories(file.parent_path(), ec);
    ConsoleProgress progress(m_line);
    progress.SetCaption("Building " + file.filename().string());
    // If the port does not open, BuildDirectory is not tried; either failure is remembered below.
    const bool ok = OpenPort(kDefinitionsPort, true) &&
                    DefinitionBuilder(m_ports, m_ui).BuildDirectory(directoryType, file, &progress);
    // The flag can only become true while it is false, since a true flag returns at entry, so
    // after one failure every later missing file is refused without a new attempt.
    m_definitionsFailed = !ok;
    return ok;
}

std::unique_ptr<CTarn3Doc> CliSession::NewDocument(bool withDefinitions)
{
    std::unique_ptr<CTarn3Doc> doc;
    if (withDefinitions) {
        auto made = newDocument(*DocumentKinds::Named(DocumentKinds::kConfiguration));
        if (!made)
            return nullptr;
        // Ownership moves from the CDocument pointer to the CTarn3Doc pointer with a static_cast.
        doc.reset(static_cast<CTarn3Doc*>(made.release()));
    } else {
        doc = std::make_unique<CTarn3Doc>(NoDefinitions(), m_ui);
        doc->OnNewDocument();
    }
    // Port 1 is set first so that applyConnection can replace it; passing true gives the arms
    // their default addresses.
    doc->SetPort(1);
    applyConnection(*doc, true);
    return doc;
}

std::unique_ptr<CDocument> CliSession::NewDocumentOf(const DocumentKind& kind) { return newDocument(kind); }

std::unique_ptr<CDocument> CliSession::newDocument(const DocumentKind& kind)
{
    // Each definition file missing from the folder is passed to buildDefinitions.
    const DefinitionSource source(
        DefinitionsDir(), [this](int type, const std::filesystem::path& file) { return buildDefinitions(type, file); });
    auto doc = kind.create({source, m_ui});
    // Only configurations are refused for having no directories; documents of other kinds are
    // returned without that check.
    if (auto* config = dynamic_cast<CTarn3Doc*>(doc.get()); config && config->Directories().empty()) {
        Error("no program-code definitions in " + DefinitionsDir().string() +
              " (Config.SD3 is missing or empty): build them with \"velquist-cli defs build\"");
        return nullptr;
    }
    return doc;
}

std::unique_ptr<CDocument> CliSession::OpenDocument(const std::filesystem::path& file, std::string_view fallbackKind)
{
    // The extension decides the kind; the fallback is used only when the extension is not known.
    const DocumentKind* kind = DocumentKinds::ForPath(file);
    if (!kind && !fallbackKind.empty())
        kind = DocumentKinds::Named(fallbackKind);
    if (!kind) {
        std::string known;
        // The names are joined with ", ", so kinds with extensions .A and .B give "(.A, .B)".
        for (const DocumentKind& k : DocumentKinds::All())
            known += (known.empty() ? "" : ", ") + std::string(k.extension);
        Error("cannot load " + file.string() + ": not a document file (" + known + ")");
        return nullptr;
    }
    auto doc = newDocument(*kind);
    if (!doc)
        return nullptr;
    std::string error;
    if (!doc->LoadFile(file, error)) {
        Error("cannot load " + file.string() + ": " + error);
        return nullptr;
    }
    return doc;
}

std::unique_ptr<CTarn3Doc> CliSession::LoadDocument(const std::filesystem::path& file)
{
    // A file with another known extension loads as that kind and is then refused below.
    auto opened = OpenDocument(file, DocumentKinds::kConfiguration);
    if (!opened)
        return nullptr;
    if (!dynamic_cast<CTarn3Doc*>(opened.get())) {
        Error(file.string() + " is not a configuration (" +
              std::string(DocumentKinds::Named(DocumentKinds::kConfiguration)->extension) + ")");
        return nullptr;
    }
    std::unique_ptr<CTarn3Doc> doc(static_cast<CTarn3Doc*>(opened.release()));
    // Passing false keeps the arm addresses stored in the file unless --arm gives them.
    applyConnection(*doc, false);
    return doc;
}

void CliSession::applyConnection(CTarn3Doc& doc, bool newDocument) const
{
    // --port is ignored when a device path is given, because the device path is tied to the
    // document's port number below.
    if (auto n = m_options.PortNumber(); n && !m_options.DevicePath())
        doc.SetPort(*n);
    if (auto path = m_options.DevicePath()) {
        // The document keeps its own port number; in this process that number means the device.
        if (doc.Port() == 0)
            doc.SetPort(kDefinitionsPort);
        ComDevicePaths::SetOverride(doc.Port(), *path);
    }
    if (auto protocol = m_options.ProtocolType())
        doc.SetProtocol(*protocol);
    // Arm 0 is the base address.
    if (auto address = m_options.Address())
        doc.SetArmAddress(0, *address);
    if (auto arms = m_options.ArmAddresses()) {
        for (std::size_t i = 0; i < arms->size(); ++i)
            doc.SetArmAddress(int(i + 1), (*arms)[i]);
    } else if (newDocument) {
        // Arms 2..6 follow arm 1; past the last address an arm has none.
        for (int i = 1; i < CTarn3Doc::kArms; ++i)
            doc.SetArmAddress(i, doc.BaseAddress() + i <= kMaxAddress ? doc.BaseAddress() + i : 0);
    }
}

bool CliSession::OpenDocumentPort(CTarn3Doc& doc)
{
    // Port 0 means the document has no port.
    if (doc.Port() == 0) {
        Error("the document names no port: give --port");
        return false;
    }
    // Only the Minicomputer protocol opens the line in minicomputer mode; every other protocol
    // opens it in terminal mode.
    return OpenPort(doc.Port(), doc.Protocol() == CTarn3Doc::Minicomputer);
}

bool CliSession::CanSaveTo(const std::filesystem::path& file)
{
    // A bare file name is checked against the current folder.
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    Error("cannot save " + file.string() + ": there is no folder " + folder.string());
    return false;
}

int CliSession::SaveDocument(CTarn3Doc& doc, const std::filesystem::path& file, int status)
{
    std::string error;
    if (!doc.SaveFile(file, error)) {
        Error("cannot save " + file.string() + ": " + error);
        return ExitCode::Failed;
    }
    // Programming is ended only after a successful save; a failure here raises Ok to Rejected and
    // leaves other statuses unchanged.
    if (!DeviceConnection(doc, m_ports).EndProgrammingAfterSave()) {
        m_line.Print("Warning: the controller may still be in program mode");
        if (status == ExitCode::Ok)
            status = ExitCode::Rejected;
    }
    return status;
}

void CliSession::PrintErrorLog()
{
    const auto& entries = m_errorLog.Entries();
    if (entries.empty())
        return;
    std::string text = "Download error log:";
    for (const auto& e : entries)
        text += "\n  " + e.text;
    m_line.Print(text);
}

int CliSession::TransferExit(TransferOutcome outcome, const CTarn3Doc& doc, const ConsoleProgress& progress,
                             bool programming)
{
    // A cancellation, whether from the outcome or from the progress, comes before every other
    // outcome, Complete included.
    if (outcome == TransferOutcome::Cancelled || progress.Cancelled()) {
        Error("cancelled");
        return ExitCode::Cancelled;
    }
    switch (outcome) {
    case TransferOutcome::Nothing:
    case TransferOutcome::Complete: return ExitCode::Ok;
    case TransferOutcome::Refused: return ExitCode::Rejected;
    case TransferOutcome::Failed:
    case TransferOutcome::Cancelled: break;
    }
    // Identified but not programmable: the controller refused the programming test.
    if (programming && doc.ConnectionState() == CTarn3Doc::Identified)
        return ExitCode::Rejected;
    return ExitCode::Failed;
}

int CliSession::TransferExit(const ParameterTransfer& transfer, TransferOutcome outcome, const CTarn3Doc& doc,
                             const ConsoleProgress& progress, bool programming)
{
    int status = TransferExit(outcome, doc, progress, programming);
    // This is checked whatever the outcome was, but only an Ok status is raised to Rejected.
    if (transfer.ProgramModeMayRemain()) {
        m_line.Print("Warning: the controller may still be in program mode");
        if (status == ExitCode::Ok)
            status = ExitCode::Rejected;
    }
    return status;
}

} // namespace velquist::cli
