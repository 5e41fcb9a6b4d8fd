#pragma once

#include "CommonOptions.h"
#include "console/ConsoleLine.h"
#include "console/ConsoleUi.h"
#include "comm/PortRegistry.h"
#include "platform/ProfileFile.h"
#include "retrieval/DownloadErrorLog.h"
#include "transfer/ParameterTransfer.h"
#include "ui/TransferOutcome.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace velquist {
class CDocument;
class CTarn3Doc;
struct DocumentKind;
} // namespace velquist

namespace velquist::cli {

class ConsoleProgress;

// What one run of the program works with: the console, the settings file, the open ports,
// the definitions folder and the download error log, set up from the common options; and the
// steps the commands share: opening a port with the chosen line settings, building or loading
// a configuration document, saving it, and turning a transfer's outcome into an exit status.
class CliSession {
public:
    explicit CliSession(const CommonOptions& options);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    const CommonOptions& Options() const { return m_options; }
    ConsoleLine& Line() { return m_line; }
    ConsoleUi& Ui() { return m_ui; }
    const ProfileFile& Settings() const { return m_settings; }
    PortRegistry& Ports() { return m_ports; }
    DownloadErrorLog& ErrorLog() { return m_errorLog; }
    std::filesystem::path DefinitionsDir() const { return m_options.DefinitionsDir(); }

    // The COM number of a command that has no document: --port, else COM1.
    int Port() const;
    // Opens COM n (or keeps it when already open in that protocol) with the line options put
    // over the stored settings of COM `settingsOf` (n itself when 0); false after a message.
    bool OpenPort(int n, bool minicomputer, int settingsOf = 0);

    // A new document with the connection given on the command line: COM1, the Minicomputer
    // protocol, base address 1 and arms 2..6 at the following addresses unless told otherwise.
    // Missing definition files are fetched from the controller on COM1; `withDefinitions`
    // false builds a document without any (enough to identify a controller). Null after a
    // message when the document has no directories.
    std::unique_ptr<CTarn3Doc> NewDocument(bool withDefinitions = true);
    // A document of any kind, the kind named by the file's extension (the same table the
    // window opens files with); a name without a known extension is read as `fallbackKind`
    // when one is given. Null after a message.
    std::unique_ptr<CDocument> OpenDocument(const std::filesystem::path& file, std::string_view fallbackKind = {});
    // A fresh document of `kind` (missing definition files fetched from COM1); null after a
    // message.
    std::unique_ptr<CDocument> NewDocumentOf(const DocumentKind& kind);
    // A configuration from a file (.T3X, or a name without a known extension), with the
    // connection options given on the command line put over its own. Null after a message,
    // also when the file is a document of another kind.
    std::unique_ptr<CTarn3Doc> LoadDocument(const std::filesystem::path& file);
    // Makes the document's port ready for a transfer; false after a message.
    bool OpenDocumentPort(CTarn3Doc& doc);
    // Whether a file can be saved there (its folder exists), told before a long read rather
    // than after it; false after a message.
    bool CanSaveTo(const std::filesystem::path& file);
    // Saves atomically; a controller left in programming mode is then told that programming
    // ends. Returns `status`, made Failed when the file could not be saved and at least
    // Rejected (after a warning) when the controller did not accept the end of programming.
    int SaveDocument(CTarn3Doc& doc, const std::filesystem::path& file, int status);

    // Prints the lines of the download error log, if any.
    void PrintErrorLog();
    // The exit status of a transfer command: cancelled 130, failed 2 (also when codes were
    // ignored or directories left out), refused 1 (also a refused programming test, and a
    // controller that may still be in program mode), complete 0.
    int TransferExit(TransferOutcome outcome, const CTarn3Doc& doc, const ConsoleProgress& progress, bool programming);
    // The same after a parameter transfer, which also warns when the end of programming
    // failed.
    int TransferExit(const ParameterTransfer& transfer, TransferOutcome outcome, const CTarn3Doc& doc,
                     const ConsoleProgress& progress, bool programming);

    // A line on standard error.
    void Error(const std::string& text) { m_line.Print("velquist-cli: " + text); }

private:
    void applyConnection(CTarn3Doc& doc, bool newDocument) const;
    bool buildDefinitions(int directoryType, const std::filesystem::path& file);
    // A fresh document of `kind` with the definitions folder (missing files fetched from COM1);
    // null after a message when a configuration gets no directories.
    std::unique_ptr<CDocument> newDocument(const DocumentKind& kind);

    const CommonOptions& m_options;
    ConsoleLine m_line;
    ConsoleUi m_ui;
    ProfileFile m_settings;
    PortRegistry m_ports;
    DownloadErrorLog m_errorLog;
    bool m_definitionsFailed = false;
};

} // namespace velquist::cli
