#pragma once

#include "ui/TransferOutcome.h"

#include <functional>
#include <string>
#include <vector>

namespace velquist {

class CDirectory;
class CParam;
class CSubdirectory;
class CTarn3Doc;
class CommandExchange;
class DeviceConnection;
class DownloadErrorLog;
class PortRegistry;
class Progress;

// Moves program-code values between a configuration document and its controller, one
// command per code: "PV" to read, "PC" to program, "XV"/"XC" for the security levels. Works
// on a section, a directory, the frame's selection or the whole document, each for one arm
// (0-based; the address and the value index follow from it); refused codes go to the
// download error log, communication failures ask Abort, Retry or Ignore. An ignored code
// keeps the value the document held; every ignored code and every directory without
// definitions is named at the end, and the transfer does not end as complete.
class ParameterTransfer {
public:
    // The configuration frame's selection: a directory, a section of it (null for the whole
    // directory) and the arm it belongs to (-1 for none).
    struct Selection {
        CDirectory* directory = nullptr;
        CSubdirectory* section = nullptr;
        int arm = -1;
    };
    using Outcome = TransferOutcome;

    ParameterTransfer(CTarn3Doc& doc, PortRegistry& ports, DownloadErrorLog& log)
        : m_doc(doc), m_ports(ports), m_log(log)
    {
    }

    bool ReadSection(CDirectory& dir, CSubdirectory& section, int arm, Progress* progress);
    bool ProgramSection(CDirectory& dir, CSubdirectory& section, int arm, Progress* progress);
    bool ReadDirectory(CDirectory& dir, int arm, Progress* progress);
    bool ProgramDirectory(CDirectory& dir, int arm, Progress* progress);
    bool ReadAll(Progress* progress);
    bool ProgramAll(Progress* progress);

    // The four commands of the configuration frame (F5, F3, Alt+F5, Alt+F3).
    TransferOutcome ReadSelection(const Selection& selection, Progress& progress);
    TransferOutcome ReadAllCommand(Progress& progress);
    TransferOutcome DumpSelection(const Selection& selection, Progress& progress);
    TransferOutcome DumpAllCommand(Progress& progress);

    // The codes whose failure was ignored ("System 103", "Arm 2 Meter 1 201"), in order.
    const std::vector<std::string>& IgnoredCodes() const { return m_ignored; }
    // The directories a whole-document transfer left out for want of definitions.
    const std::vector<std::string>& MissingDirectories() const { return m_missing; }
    // Whether the last command walked everything it set out to, even when it did not end as
    // complete because codes were ignored or directories left out: what it read is worth
    // keeping.
    bool WalkedToTheEnd() const { return m_walkedToTheEnd; }
    // True when the end of programming ("LO") after a dump was not accepted: the controller
    // may still be in program mode (a line in the download error log says so).
    bool ProgramModeMayRemain() const { return m_programModeMayRemain; }

private:
    enum class Mode { Read, Program };

    bool transferSection(Mode mode, CDirectory& dir, CSubdirectory& section, int arm, Progress* progress);
    bool transferDirectory(Mode mode, CDirectory& dir, int arm, Progress* progress);
    bool transferAll(Mode mode, Progress* progress);
    // Transfers a selected directory or section; an arm directory is followed by the meter and
    // product directories.
    bool transferSelection(Mode mode, const Selection& selection, int arm, Progress& progress);
    // Reads or programs one record (value, then level); false fails the section.
    bool readRecord(CommandExchange& exchange, int address, CDirectory& dir, CSubdirectory& section, CParam& p,
                    int index, int arm, Progress* progress);
    bool programRecord(CommandExchange& exchange, int address, CDirectory& dir, CSubdirectory& section, CParam& p,
                       int index, int arm, Progress* progress);
    // Pumps the progress window after a record; false when the person cancelled.
    // Moves the bar one record on and pumps; the status text is built only when it will be
    // seen (a window redraws a few times a second, the records go by much faster).
    bool step(CommandExchange& exchange, Progress* progress, const std::function<std::string()>& status);
    std::string statusText(Mode mode, const CDirectory& dir, const CSubdirectory& section, int arm,
                           const std::string& command, const std::string& reply) const;
    // "System 103", "Arm 2 Meter 1 201", "Recipe 07 001": a code as the summary names it.
    std::string codeName(const CDirectory& dir, const CSubdirectory& section, int arm, int code) const;
    // The log line of a code that could not be read or programmed, for `why`.
    std::string failureLine(Mode mode, const CDirectory& dir, const CParam& p, int arm, const std::string& value,
                            const std::string& why) const;
    bool armAddressRefused(int arm);
    // Identifies the controller quickly; false after the message when nothing answers.
    bool responds();
    // Names what was ignored or left out (one message) and gives the outcome of a transfer
    // that ran to its end (`ok`) or stopped.
    TransferOutcome conclude(Mode mode, bool ok, Progress& progress);
    // Redraws and marks the document after a read.
    TransferOutcome finishRead(bool ok, Progress& progress);
    // After a dump, whatever its end: redraws, ends the programming and concludes.
    TransferOutcome finishDump(bool ok, DeviceConnection& connection, Progress& progress);
    // Identifies the controller fully; false after the message when it cannot be programmed.
    bool acceptsProgramming(DeviceConnection& connection);
    void noteMissingDirectories();
    void complete(Progress& progress);

    CTarn3Doc& m_doc;
    PortRegistry& m_ports;
    DownloadErrorLog& m_log;
    std::vector<std::string> m_ignored;
    std::vector<std::string> m_missing;
    bool m_programModeMayRemain = false;
    bool m_walkedToTheEnd = false;
};

} // namespace velquist
