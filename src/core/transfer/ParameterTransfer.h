#pragma once

#include <string>

namespace velquist {

class CDirectory;
class CParam;
class CSubdirectory;
class CTarn3Doc;
class ComProtocol;
class DeviceConnection;
class DownloadErrorLog;
class PortRegistry;
class Progress;

// Moves program-code values between a configuration document and its controller, one
// command per code: "PV" to read, "PC" to program, "XV"/"XC" for the security levels. Works
// on a section, a directory, the frame's selection or the whole document; refused codes go to
// the download error log, communication failures ask Abort, Retry or Ignore.
class ParameterTransfer {
public:
    // The configuration frame's selection: a directory, a section of it (null for the whole
    // directory) and the arm it belongs to (-1 for none).
    struct Selection {
        CDirectory* directory = nullptr;
        CSubdirectory* section = nullptr;
        int arm = -1;
    };
    // How a frame command ended: nothing to do, refused before starting (a message told why),
    // failed or cancelled (the progress window closes), or complete ("Transfer Complete!").
    enum class Outcome { Nothing, Refused, Failed, Complete };

    ParameterTransfer(CTarn3Doc& doc, PortRegistry& ports, DownloadErrorLog& log) : m_doc(doc), m_ports(ports), m_log(log)
    {
    }

    bool ReadSection(CDirectory& dir, CSubdirectory& section, Progress* progress);
    bool ProgramSection(CDirectory& dir, CSubdirectory& section, Progress* progress);
    bool ReadDirectory(CDirectory& dir, Progress* progress);
    bool ProgramDirectory(CDirectory& dir, Progress* progress);
    bool ReadAll(Progress* progress);
    bool ProgramAll(Progress* progress);

    // The four commands of the configuration frame (F5, F3, Alt+F5, Alt+F3).
    Outcome ReadSelection(const Selection& selection, Progress& progress);
    Outcome ReadAllCommand(Progress& progress);
    Outcome DumpSelection(const Selection& selection, Progress& progress);
    Outcome DumpAllCommand(Progress& progress);

private:
    enum class Mode { Read, Program };

    bool transferSection(Mode mode, CDirectory& dir, CSubdirectory& section, Progress* progress);
    bool transferDirectory(Mode mode, CDirectory& dir, Progress* progress);
    bool transferAll(Mode mode, Progress* progress);
    // Transfers a selected directory or section; an arm directory is followed by the meter and
    // product directories.
    bool transferSelection(Mode mode, const Selection& selection, Progress& progress);
    // Reads or programs one record (value, then level); false fails the section.
    bool readRecord(ComProtocol& port, CDirectory& dir, CSubdirectory& section, CParam& p, int index, Progress* progress);
    bool programRecord(ComProtocol& port, CDirectory& dir, CSubdirectory& section, CParam& p, int index,
                       Progress* progress);
    // Pumps the progress window after a record; false when the person cancelled.
    bool step(Progress* progress, const std::string& status);
    std::string statusText(Mode mode, const CDirectory& dir, const CSubdirectory& section, const std::string& command,
                           const std::string& reply) const;
    std::string logName(const CDirectory& dir) const;
    bool armAddressRefused(int arm);
    // Identifies the controller quickly; false after the message when nothing answers.
    bool responds();
    // Redraws and marks the document after a read; Complete after "Transfer Complete!".
    Outcome finishRead(bool ok, Progress& progress);
    // Identifies the controller fully; false after the message when it cannot be programmed.
    bool acceptsProgramming(DeviceConnection& connection);
    void complete(Progress& progress);

    CTarn3Doc& m_doc;
    PortRegistry& m_ports;
    DownloadErrorLog& m_log;
};

} // namespace velquist
