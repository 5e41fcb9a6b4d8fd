#include "transfer/ParameterTransfer.h"

#include "comm/DeviceErrors.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "retrieval/DownloadErrorLog.h"
#include "text/Format.h"
#include "transfer/DeviceConnection.h"
#include "ui/Progress.h"
#include "ui/Ui.h"

namespace velquist {

namespace {


// The levels of these System codes are the controller's own and are never sent.
bool levelIsFixed(const CDirectory& dir, int code)
{
    return dir.Type() == CDirectory::System && code >= 156 && code <= 158;
}

} // namespace

std::string ParameterTransfer::statusText(Mode mode, const CDirectory& dir, const CSubdirectory& section,
                                          const std::string& command, const std::string& reply) const
{
    const char* verb = mode == Mode::Read ? "Reading" : "Downloading";
    if (dir.PerInstanceSections())
        return Format("%s %s ...\n    %s\n    %s", verb, section.Name().c_str(), command.c_str(), reply.c_str());
    if (!dir.HasInstancesPerArm())
        return Format("%s %s %s Directory...\n    %s\n    %s", verb, dir.DisplayName().c_str(), section.Name().c_str(),
                      command.c_str(), reply.c_str());
    return Format("%s Arm %d %s %s Directory...\n    %s\n    %s", verb, m_doc.CurrentArm() + 1, dir.DisplayName().c_str(),
                  section.Name().c_str(), command.c_str(), reply.c_str());
}

bool ParameterTransfer::step(Progress* progress, const std::string& status)
{
    if (!progress)
        return true;
    progress->SetText(status);
    progress->StepIt();
    progress->PeekAndPump(true, true);
    return !progress->Cancelled();
}

bool ParameterTransfer::readRecord(ComProtocol& port, CDirectory& dir, CSubdirectory& section, CParam& p, int index,
                                   Progress* progress)
{
    const std::string command = Format("PV %s %03d", dir.DeviceCode(dir.PerInstanceSections() ? section.Index() : -1).c_str(),
                                       int(p.code));
    for (;;) { // once more on Retry
        if (!port.SendCommand(command.c_str(), unsigned(command.size()))) {
            port.ReportError(Format("Error in transmission of %s", p.name.c_str()).c_str(), MsgButtons::OkCancel);
            return false;
        }
        std::string reply, value;
        const int status = port.ReceiveReply(reply);
        if (status == 0) {
            value = DeviceConnection::ReplyValue(reply);
        } else if (port.m_lastError == 8) {
            const std::string error = DeviceErrors::Text(port.m_deviceError);
            reply = Format("NO%02u", unsigned(port.m_deviceError));
            m_log.AddEntry(&m_doc,
                           dir.HasInstancesPerArm() ? Format("Unable to read Arm %d %s %s : %s", m_doc.CurrentArm() + 1,
                                                  dir.DisplayName().c_str(), p.name.c_str(), error.c_str())
                                         : Format("Unable to read %s %s  : %s", dir.DisplayName().c_str(), p.name.c_str(),
                                                  error.c_str()),
                           &p);
        } else {
            const MsgResult answer = port.ReportError(nullptr, MsgButtons::AbortRetryIgnore);
            if (answer == MsgResult::Abort)
                return false;
            if (answer == MsgResult::Retry)
                continue;
        }
        if (index >= 0)
            p.SetValue(std::size_t(index), value);
        if (!step(progress, statusText(Mode::Read, dir, section, command, reply)))
            return false;
        if (index != 0)
            return true;

        // The level belongs to the code, not to an instance: read it with the first one.
        std::string levelCommand = command;
        levelCommand[0] = 'X';
        if (!port.SendCommand(levelCommand.c_str(), unsigned(levelCommand.size())))
            return false;
        std::string levelReply;
        if (port.ReceiveReply(levelReply) == 0) {
            const std::string level = DeviceConnection::ReplyValue(levelReply);
            const char digit = level.empty() ? '\0' : level[0];
            p.securityLevel = (digit >= '1' && digit <= '5') ? digit - '1' : -1;
            return true;
        }
        if (port.m_lastError == 8) {
            // A code without a level of its own: the level stays unknown.
            p.securityLevel = -1;
            return true;
        }
        const MsgResult answer = port.ReportError(nullptr, MsgButtons::AbortRetryIgnore);
        if (answer == MsgResult::Abort)
            return false;
        if (answer != MsgResult::Retry) {
            p.securityLevel = -1; // ignored: the level is unknown
            return true;
        }
    }
}

bool ParameterTransfer::programRecord(ComProtocol& port, CDirectory& dir, CSubdirectory& section, CParam& p, int index,
                                      Progress* progress)
{
    const std::string value = p.DisplayValue(std::size_t(std::max(index, 0)));
    if (index < 0 || value.empty())
        return true;
    const std::string code = dir.DeviceCode(dir.PerInstanceSections() ? section.Index() : -1);
    const std::string command = Format("PC %s %03d %s", code.c_str(), int(p.code), value.c_str());
    for (;;) {
        if (!port.SendCommand(command.c_str(), unsigned(command.size()))) {
            port.ReportError(Format("Error in transmission of %s", p.name.c_str()).c_str(), MsgButtons::OkCancel);
            return false;
        }
        std::string reply;
        const int status = port.ReceiveReply(reply);
        if (status != 0 && port.m_lastError == 8) {
            const std::string error = DeviceErrors::Text(port.m_deviceError);
            reply = Format("NO%02u", unsigned(port.m_deviceError));
            m_log.AddEntry(&m_doc,
                           dir.HasInstancesPerArm() ? Format("Unable to Program Arm %d %s %s to %s : %s", m_doc.CurrentArm() + 1,
                                                  dir.DisplayName().c_str(), p.name.c_str(), value.c_str(), error.c_str())
                                         : Format("Unable to Program %s %s to %s : %s", dir.DisplayName().c_str(),
                                                  p.name.c_str(), value.c_str(), error.c_str()),
                           &p);
        } else if (status != 0) {
            const MsgResult answer = port.ReportError(nullptr, MsgButtons::AbortRetryIgnore);
            if (answer == MsgResult::Abort)
                return false;
            if (answer == MsgResult::Retry)
                continue;
        }
        if (!step(progress, statusText(Mode::Program, dir, section, command, reply)))
            return false;
        if (p.securityLevel < 0 || index != 0 || levelIsFixed(dir, p.code))
            return true;

        const std::string levelCommand = Format("XC %s %03d %d", code.c_str(), int(p.code), p.securityLevel + 1);
        if (!port.SendCommand(levelCommand.c_str(), unsigned(levelCommand.size()))) {
            port.ReportError(Format("Error in transmission of %s", p.name.c_str()).c_str(), MsgButtons::OkCancel);
            return false;
        }
        std::string levelReply;
        if (port.ReceiveReply(levelReply) == 0)
            return true;
        if (port.m_lastError == 8) {
            m_log.AddEntry(&m_doc,
                           Format("Could Not Set Security Level for %s %s : %s", dir.DisplayName().c_str(), p.name.c_str(),
                                  DeviceErrors::Text(port.m_deviceError).c_str()),
                           &p);
            return true;
        }
        const MsgResult answer = port.ReportError(nullptr, MsgButtons::AbortRetryIgnore);
        if (answer == MsgResult::Abort)
            return false;
        if (answer != MsgResult::Retry)
            return true;
    }
}

bool ParameterTransfer::transferSection(Mode mode, CDirectory& dir, CSubdirectory& section, Progress* progress)
{
    DeviceConnection connection(m_doc, m_ports);
    ComProtocol* port = connection.Port();
    if (!port)
        return false;
    const int index = dir.PerInstanceSections() ? section.Index() : dir.ValueIndex(m_doc.CurrentArm());
    port->m_opts.address = std::uint8_t(m_doc.ArmAddress(m_doc.CurrentArm()));
    for (CParam* p : section.Records()) {
        const bool ok = mode == Mode::Read ? readRecord(*port, dir, section, *p, index, progress)
                                           : programRecord(*port, dir, section, *p, index, progress);
        if (!ok)
            return false;
    }
    return true;
}

bool ParameterTransfer::transferDirectory(Mode mode, CDirectory& dir, Progress* progress)
{
    for (CSubdirectory* section : dir.Sections())
        if (!transferSection(mode, dir, *section, progress))
            return false;
    return true;
}

bool ParameterTransfer::transferAll(Mode mode, Progress* progress)
{
    const int savedArm = m_doc.CurrentArm();
    CDirectory* recipes = nullptr;
    bool ok = true;
    for (int arm = 0; arm < CTarn3Doc::kArms && ok; ++arm) {
        m_doc.SetCurrentArm(arm);
        for (const auto& dir : m_doc.Directories()) {
            if (!dir->UsedByArm(arm))
                continue;
            if (m_doc.ArmAddress(arm) == 0) {
                if (progress)
                    progress->OffsetPos(dir->RecordCount());
                continue;
            }
            if (dir->Type() == CDirectory::Recipe) {
                recipes = dir.get();
                continue;
            }
            if (!transferDirectory(mode, *dir, progress)) {
                ok = false;
                break;
            }
        }
    }
    if (ok && recipes) {
        m_doc.SetCurrentArm(0);
        ok = transferDirectory(mode, *recipes, progress);
    }
    m_doc.SetCurrentArm(savedArm);
    return ok;
}

bool ParameterTransfer::ReadSection(CDirectory& dir, CSubdirectory& section, Progress* progress)
{
    return transferSection(Mode::Read, dir, section, progress);
}

bool ParameterTransfer::ProgramSection(CDirectory& dir, CSubdirectory& section, Progress* progress)
{
    return transferSection(Mode::Program, dir, section, progress);
}

bool ParameterTransfer::ReadDirectory(CDirectory& dir, Progress* progress)
{
    return transferDirectory(Mode::Read, dir, progress);
}

bool ParameterTransfer::ProgramDirectory(CDirectory& dir, Progress* progress)
{
    return transferDirectory(Mode::Program, dir, progress);
}

bool ParameterTransfer::ReadAll(Progress* progress) { return transferAll(Mode::Read, progress); }

bool ParameterTransfer::ProgramAll(Progress* progress)
{
    m_log.Clear();
    return transferAll(Mode::Program, progress);
}

bool ParameterTransfer::armAddressRefused(int arm)
{
    if (arm < 0 || arm >= CTarn3Doc::kArms || m_doc.ArmAddress(arm) != 0)
        return false;
    m_doc.ui().MessageBox(Format("Cannot perform requested operation - arm address is 0.\nSet arm %d address to a valid "
                                 "entry (1-99) via 'Options|Options for this Tarnvale III'",
                                 arm + 1));
    return true;
}

bool ParameterTransfer::responds()
{
    if (DeviceConnection(m_doc, m_ports).Identify(true) >= CTarn3Doc::Identified)
        return true;
    m_doc.ui().MessageBox("Tarnvale III not responding");
    return false;
}

ParameterTransfer::Outcome ParameterTransfer::finishRead(bool ok, Progress& progress)
{
    m_doc.UpdateAllViews();
    m_doc.SetModifiedFlag();
    if (!ok)
        return Outcome::Failed;
    complete(progress);
    return Outcome::Complete;
}

bool ParameterTransfer::acceptsProgramming(DeviceConnection& connection)
{
    const int state = connection.Identify(false);
    if (state < CTarn3Doc::Identified) {
        m_doc.ui().MessageBox("Tarnvale III not responding");
        return false;
    }
    if (state != CTarn3Doc::Programmable) {
        ComProtocol* port = connection.Port();
        m_doc.ui().MessageBox(
            Format("Cannot program Tarnvale III - %s", port ? DeviceErrors::Text(port->m_deviceError).c_str() : ""));
        return false;
    }
    return true;
}

void ParameterTransfer::complete(Progress& progress)
{
    progress.SetText("Transfer Complete!");
    m_doc.ui().Beep();
}

bool ParameterTransfer::transferSelection(Mode mode, const Selection& selection, Progress& progress)
{
    const char* verb = mode == Mode::Read ? "Reading" : "Downloading";
    CDirectory& dir = *selection.directory;
    if (selection.section) {
        CSubdirectory& section = *selection.section;
        progress.SetRange(0, section.RecordCount(), 1);
        if (dir.PerInstanceSections())
            progress.SetText(Format("%s %s directory", verb, section.Name().c_str()));
        else if (!dir.HasInstancesPerArm())
            progress.SetText(Format("%s %s %s directory", verb, dir.DisplayName().c_str(), section.Name().c_str()));
        else
            progress.SetText(Format("%s Arm %d %s %s directory", verb, m_doc.CurrentArm() + 1, dir.DisplayName().c_str(),
                                    section.Name().c_str()));
        return transferSection(mode, dir, section, &progress);
    }
    progress.SetRange(0, dir.RecordCount(), 1);
    if (!transferDirectory(mode, dir, &progress))
        return false;
    if (dir.Type() != CDirectory::Arm)
        return true;
    // An arm goes together with its meters and products.
    for (int type : {int(CDirectory::Meter), int(CDirectory::Product)}) {
        const CDirectory* first = m_doc.FirstDirectory(type);
        if (!first)
            continue;
        const int count = type == CDirectory::Meter ? m_doc.Meters() : m_doc.Products();
        progress.SetRange(0, count * first->RecordCount(), 1);
        progress.SetPos(0);
        for (const auto& d : m_doc.Directories())
            if (d->Type() == type && !transferDirectory(mode, *d, &progress))
                return false;
    }
    return true;
}

ParameterTransfer::Outcome ParameterTransfer::ReadSelection(const Selection& selection, Progress& progress)
{
    if (!selection.directory)
        return Outcome::Nothing;
    if (armAddressRefused(selection.arm))
        return Outcome::Refused;
    progress.SetCaption("Reading Selection...");
    progress.SetText("Initiating read...");
    progress.Show();
    if (!responds())
        return Outcome::Failed;
    if (selection.arm >= 0)
        m_doc.SetCurrentArm(selection.arm);
    const bool ok = transferSelection(Mode::Read, selection, progress);
    return finishRead(ok, progress);
}

ParameterTransfer::Outcome ParameterTransfer::ReadAllCommand(Progress& progress)
{
    progress.SetCaption("Reading Tarnvale III ...");
    progress.SetText(Format("Reading data to %s", m_doc.Title().c_str()));
    progress.SetRange(0, m_doc.ParameterCount(), 1);
    progress.Show();
    if (!responds())
        return Outcome::Failed;
    const bool ok = ReadAll(&progress);
    return finishRead(ok, progress);
}

ParameterTransfer::Outcome ParameterTransfer::DumpSelection(const Selection& selection, Progress& progress)
{
    if (!selection.directory)
        return Outcome::Nothing;
    if (armAddressRefused(selection.arm))
        return Outcome::Refused;
    progress.SetCaption("Transmitting Selection ...");
    progress.SetText("Initiating download...");
    progress.Show();
    DeviceConnection connection(m_doc, m_ports);
    if (!acceptsProgramming(connection))
        return Outcome::Failed;
    if (selection.arm >= 0)
        m_doc.SetCurrentArm(selection.arm);
    const bool ok = transferSelection(Mode::Program, selection, progress);
    m_doc.UpdateAllViews();
    if (!ok) {
        m_doc.SetModifiedFlag();
        return Outcome::Failed;
    }
    connection.EndProgramming();
    complete(progress);
    return Outcome::Complete;
}

ParameterTransfer::Outcome ParameterTransfer::DumpAllCommand(Progress& progress)
{
    DeviceConnection connection(m_doc, m_ports);
    if (!acceptsProgramming(connection))
        return Outcome::Failed;
    progress.SetCaption(Format("Writing data in %s to Tarnvale III", m_doc.Title().c_str()));
    progress.SetRange(0, m_doc.ParameterCount(), 1);
    progress.Show();
    const bool ok = ProgramAll(&progress);
    m_doc.UpdateAllViews();
    if (!ok) {
        m_doc.SetModifiedFlag();
        return Outcome::Failed;
    }
    connection.EndProgramming();
    complete(progress);
    return Outcome::Complete;
}

} // namespace velquist
