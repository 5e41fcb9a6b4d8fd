/*
 * Reads a configuration's parameter values from the controller, or programs them into it, one text
 * command per value. The public commands check the arm address and the controller, size and show
 * the progress, then walk all directories, one directory or one section; each record goes through
 * readRecord or programRecord on one CommandExchange per section. A code that is refused or gets
 * no answer is logged in m_log with its own line and, when it got no answer, also named in
 * m_ignored; such a code does not stop the walk, but a failed or cancelled exchange stops it at
 * once. conclude then reports missing directory types and ignored codes and decides the outcome; a
 * dump passes through finishDump, which also ends program mode.
 */
#include "transfer/ParameterTransfer.h"

#include "comm/CommStatus.h"
#include "comm/ComProtocol.h"
#include "comm/DeviceErrors.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "model/CSubdirectory.h"
#include "retrieval/DownloadErrorLog.h"
#include "text/Format.h"
#include "transfer/CommandExchange.h"
#include "transfer/CommandText.h"
#include "transfer/DeviceConnection.h"
#include "ui/Progress.h"
#include "ui/Ui.h"

#include <algorithm>

namespace velquist {

namespace {

using Result = CommandExchange::Result;

// The levels of these System codes are the controller's own and are never sent.
bool levelIsFixed(const CDirectory& dir, int code)
{
    return dir.Type() == CDirectory::System && code >= 156 && code <= 158;
}

std::string deviceCode(const CDirectory& dir, const CSubdirectory& section)
{
    // Only directories with per-instance sections pass the section's index; the others pass -1.
    return dir.DeviceCode(dir.PerInstanceSections() ? section.Index() : -1);
}

// Shown on the progress instead of the reply: device error 7 gives "NO07".
std::string rejection(const TextReply& reply) { return Format("NO%02u", unsigned(reply.deviceError)); }

// The separator goes only between parts; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

} // namespace

// Builds the progress text for one record: the command and what answered it, under a heading
// shaped like the listing's section headings.
std::string ParameterTransfer::statusText(Mode mode, const CDirectory& dir, const CSubdirectory& section, int arm,
                                          const std::string& command, const std::string& reply) const
{
    const char* verb = mode == Mode::Read ? "Reading" : "Downloading";
    if (dir.PerInstanceSections())
        return Format("%s %s ...\n    %s\n    %s", verb, section.Name().c_str(), command.c_str(), reply.c_str());
    if (!dir.HasInstancesPerArm())
        return Format("%s %s %s Directory...\n    %s\n    %s", verb, dir.DisplayName().c_str(), section.Name().c_str(),
                      command.c_str(), reply.c_str());
    return Format("%s Arm %d %s %s Directory...\n    %s\n    %s", verb, arm + 1, dir.DisplayName().c_str(),
                  section.Name().c_str(), command.c_str(), reply.c_str());
}

// Names one code in the warning of conclude: code 5 of a per-arm directory on the second arm (arm
// 1) gives "Arm 2 <display name> 005".
std::string ParameterTransfer::codeName(const CDirectory& dir, const CSubdirectory& section, int arm, int code) const
{
    if (dir.PerInstanceSections())
        return Format("%s %03d", section.Name().c_str(), code);
    if (dir.HasInstancesPerArm())
        return Format("Arm %d %s %03d", arm + 1, dir.DisplayName().c_str(), code);
    return Format("%s %03d", dir.DisplayName().c_str(), code);
}

std::string ParameterTransfer::failureLine(Mode mode, const CDirectory& dir, const CParam& p, int arm,
                                           const std::string& value, const std::string& why) const
{
    const char* name = p.name.c_str();
    if (mode == Mode::Read)
        return dir.HasInstancesPerArm()
                   ? Format("Unable to read Arm %d %s %s : %s", arm + 1, dir.DisplayName().c_str(), name, why.c_str())
                   : Format("Unable to read %s %s  : %s", dir.DisplayName().c_str(), name, why.c_str());
    return dir.HasInstancesPerArm() ? Format("Unable to Program Arm %d %s %s to %s : %s", arm + 1,
                                             dir.DisplayName().c_str(), name, value.c_str(), why.c_str())
                                    : Format("Unable to Program %s %s to %s : %s", dir.DisplayName().c_str(), name,
                                             value.c_str(), why.c_str());
}

bool ParameterTransfer::step(CommandExchange& exchange, Progress* progress,
                             const std::function<std::string()>& status)
{
    // Without a progress window nothing is pumped and a walk cannot be cancelled.
    if (!progress)
        return true;
    // `status` is called only when the window will show text, so a walk skips formatting the line
    // otherwise.
    if (status && progress->WantsText())
        progress->SetText(status());
    progress->StepIt();
    // The exchange decides whether the walk goes on; its false stops the record's caller.
    return exchange.PumpProgress();
}

bool ParameterTransfer::readRecord(CommandExchange& exchange, int address, CDirectory& dir, CSubdirectory& section,
                                   CParam& p, int index, int arm, Progress* progress)
{
    const std::string code = deviceCode(dir, section);
    const std::string command = CommandText::ReadValue(code, p.code);
    // The read command is sent even when `index` is negative; the answer is then not stored
    // anywhere.
    const auto value = exchange.Run(address, command, p.name);
    std::string shown = value.reply.text;
    switch (value.result) {
    case Result::Accepted:
        if (index >= 0)
            p.SetValue(std::size_t(index), DeviceConnection::ReplyValue(value.reply.text));
        break;
    case Result::Rejected:
        // The controller has no value for the code: it is left empty.
        shown = rejection(value.reply);
        m_log.AddEntry(&m_doc, failureLine(Mode::Read, dir, p, arm, {}, DeviceErrors::Text(value.reply.deviceError)),
                       &p);
        if (index >= 0)
            p.SetValue(std::size_t(index), {});
        break;
    case Result::Ignored:
        // Nothing came back: the value the document held stays.
        shown = CommStatus::Text(value.reply.status);
        m_log.AddEntry(&m_doc, failureLine(Mode::Read, dir, p, arm, {}, shown), &p);
        m_ignored.push_back(codeName(dir, section, arm, p.code));
        break;
    case Result::Failed:
    // A failed or cancelled exchange stops the walk without stepping the bar.
    case Result::Cancelled: return false;
    }
    if (!step(exchange, progress, [&] { return statusText(Mode::Read, dir, section, arm, command, shown); }))
        return false;
    // Only the first instance reads the level: index 0 of a per-arm directory, or the first
    // per-instance section.
    if (index != 0)
        return true;

    // The level belongs to the code, not to an instance: read it with the first one.
    const auto level = exchange.Run(address, CommandText::ReadLevel(code, p.code), p.name);
    switch (level.result) {
    case Result::Accepted: {
        const std::string text = DeviceConnection::ReplyValue(level.reply.text);
        const char digit = text.empty() ? '\0' : text[0];
        // A reply starting with "3" gives level 2; anything not starting with 1 to 5 leaves the
        // code without a level (-1).
        p.securityLevel = (digit >= '1' && digit <= '5') ? digit - '1' : -1;
        return true;
    }
    case Result::Rejected: p.securityLevel = -1; return true; // a code without a level of its own
    // No answer leaves the level the document held and names the code with " level" in the
    // warning.
    case Result::Ignored: m_ignored.push_back(codeName(dir, section, arm, p.code) + " level"); return true;
    case Result::Failed:
    case Result::Cancelled: break;
    }
    return false;
}

bool ParameterTransfer::programRecord(CommandExchange& exchange, int address, CDirectory& dir, CSubdirectory& section,
                                      CParam& p, int index, int arm, Progress* progress)
{
    // The index is clamped before it is used, since a negative one would wrap around as a size_t.
    const std::string value = p.DisplayValue(std::size_t(std::max(index, 0)));
    // An empty value is not sent and not logged, so the controller keeps whatever it holds for
    // that code.
    if (index < 0 || value.empty())
        return step(exchange, progress, {}); // nothing to send, but the bar counts the record
    const std::string code = deviceCode(dir, section);
    const std::string command = CommandText::ProgramValue(code, p.code, value);
    const auto sent = exchange.Run(address, command, p.name);
    std::string shown = sent.reply.text;
    // A refused or unanswered value is logged and the walk goes on with the next record.
    switch (sent.result) {
    case Result::Accepted: break;
    case Result::Rejected:
        shown = rejection(sent.reply);
        m_log.AddEntry(&m_doc,
                       failureLine(Mode::Program, dir, p, arm, value, DeviceErrors::Text(sent.reply.deviceError)), &p);
        break;
    case Result::Ignored:
        shown = CommStatus::Text(sent.reply.status);
        m_log.AddEntry(&m_doc, failureLine(Mode::Program, dir, p, arm, value, shown), &p);
        m_ignored.push_back(codeName(dir, section, arm, p.code));
        break;
    case Result::Failed:
    case Result::Cancelled: return false;
    }
    if (!step(exchange, progress, [&] { return statusText(Mode::Program, dir, section, arm, command, shown); }))
        return false;
    // The level is sent with the first instance only, only when the code has one, and never for
    // the System codes the controller fixes itself.
    if (p.securityLevel < 0 || index != 0 || levelIsFixed(dir, p.code))
        return true;

    // Levels travel 1-based, the inverse of readRecord: a stored 2 is sent as 3.
    const auto level = exchange.Run(address, CommandText::SetLevel(code, p.code, p.securityLevel + 1), p.name);
    switch (level.result) {
    case Result::Accepted: return true;
    case Result::Rejected:
        m_log.AddEntry(&m_doc,
                       Format("Could Not Set Security Level for %s %s : %s", dir.DisplayName().c_str(), p.name.c_str(),
                              DeviceErrors::Text(level.reply.deviceError).c_str()),
                       &p);
        // A refused level is logged under its own line but does not stop the walk.
        return true;
    case Result::Ignored: m_ignored.push_back(codeName(dir, section, arm, p.code) + " level"); return true;
    case Result::Failed:
    case Result::Cancelled: break;
    }
    return false;
}

bool ParameterTransfer::transferSection(Mode mode, CDirectory& dir, CSubdirectory& section, int arm, Progress* progress)
{
    // The port is looked up for every section, so a section walk fails at once when the document
    // has no open port.
    DeviceConnection connection(m_doc, m_ports);
    ComProtocol* port = connection.Port();
    // The arm is checked here because it indexes the document's arm addresses.
    if (!port || arm < 0 || arm >= CTarn3Doc::kArms)
        return false;
    // One value index serves every record of the section, chosen the same way as in the listing.
    const int index = dir.PerInstanceSections() ? section.Index() : dir.ValueIndex(arm);
    const int address = m_doc.ArmAddress(arm);
    CommandExchange exchange(*port, progress);
    // Records go in section order and the first one that returns false ends the section; the
    // records already done keep what they received or sent.
    for (CParam* p : section.Records()) {
        const bool ok = mode == Mode::Read ? readRecord(exchange, address, dir, section, *p, index, arm, progress)
                                           : programRecord(exchange, address, dir, section, *p, index, arm, progress);
        if (!ok)
            return false;
    }
    return true;
}

bool ParameterTransfer::transferDirectory(Mode mode, CDirectory& dir, int arm, Progress* progress)
{
    // Sections go in order and a failed one stops the directory.
    for (CSubdirectory* section : dir.Sections())
        if (!transferSection(mode, dir, *section, arm, progress))
            return false;
    return true;
}

bool ParameterTransfer::transferAll(Mode mode, Progress* progress)
{
    CDirectory* recipes = nullptr;
    for (int arm = 0; arm < CTarn3Doc::kArms; ++arm) {
        for (const auto& dir : m_doc.Directories()) {
            if (!dir->UsedByArm(arm))
                continue;
            // Directories of an arm without an address are skipped, but their records still move
            // the bar so that it can reach the end of the parameter count.
            if (m_doc.ArmAddress(arm) == 0) {
                if (progress)
                    progress->OffsetPos(dir->RecordCount());
                continue;
            }
            // The recipe directory is deferred and transferred once after every arm, with arm 0;
            // one that is only met under arms without an address is counted on the bar but not
            // transferred.
            if (dir->Type() == CDirectory::Recipe) {
                recipes = dir.get();
                continue;
            }
            if (!transferDirectory(mode, *dir, arm, progress))
                return false;
        }
    }
    return !recipes || transferDirectory(mode, *recipes, 0, progress);
}

bool ParameterTransfer::ReadSection(CDirectory& dir, CSubdirectory& section, int arm, Progress* progress)
{
    return transferSection(Mode::Read, dir, section, arm, progress);
}

bool ParameterTransfer::ProgramSection(CDirectory& dir, CSubdirectory& section, int arm, Progress* progress)
{
    return transferSection(Mode::Program, dir, section, arm, progress);
}

bool ParameterTransfer::ReadDirectory(CDirectory& dir, int arm, Progress* progress)
{
    return transferDirectory(Mode::Read, dir, arm, progress);
}

bool ParameterTransfer::ProgramDirectory(CDirectory& dir, int arm, Progress* progress)
{
    return transferDirectory(Mode::Program, dir, arm, progress);
}

bool ParameterTransfer::ReadAll(Progress* progress) { return transferAll(Mode::Read, progress); }

bool ParameterTransfer::ProgramAll(Progress* progress)
{
    // A full dump starts a fresh log; reads and the smaller dumps add to the existing one.
    m_log.Clear();
    return transferAll(Mode::Program, progress);
}

bool ParameterTransfer::armAddressRefused(int arm)
{
    // Only an in-range arm whose address is 0 is refused; any other arm passes, and the callers
    // then use max(arm, 0).
    if (arm < 0 || arm >= CTarn3Doc::kArms || m_doc.ArmAddress(arm) != 0)
        return false;
    m_doc.ui().MessageBox(
        Format("Cannot perform requested operation - arm address is 0.\nSet arm %d address to a valid "
               "entry (1-99) via 'Options|Options for this Tarnvale III'",
               arm + 1));
    return true;
}

bool ParameterTransfer::responds()
{
    // The quick identification skips the programming test, which reading does not need.
    if (DeviceConnection(m_doc, m_ports).Identify(true) >= CTarn3Doc::Identified)
        return true;
    m_doc.ui().MessageBox("Tarnvale III not responding");
    return false;
}

// Rebuilt before every whole-document walk from the chain of directory types; conclude turns a
// non-empty list into a warning and a Failed outcome.
void ParameterTransfer::noteMissingDirectories()
{
    m_missing.clear();
    for (int type : CDirectory::ChainOrder())
        if (!m_doc.FirstDirectory(type))
            m_missing.emplace_back(CDirectory::ShapeOf(type).name);
}

TransferOutcome ParameterTransfer::conclude(Mode mode, bool ok, Progress& progress)
{
    // Records whether the walk itself ran to its end, separately from the outcome, which the
    // warnings below can still turn into Failed.
    m_walkedToTheEnd = ok;
    // A walk stopped by the person returns Cancelled without any warning box.
    if (!ok && progress.Cancelled())
        return TransferOutcome::Cancelled;
    const char* done = mode == Mode::Read ? "read" : "programmed";
    std::vector<std::string> lines;
    if (!m_missing.empty())
        lines.push_back(
            Format("No definitions for %s: their values were not %s", joined(m_missing, ", ").c_str(), done));
    if (!m_ignored.empty())
        lines.push_back(Format("%zu %s could not be %s: %s", m_ignored.size(), m_ignored.size() == 1 ? "code" : "codes",
                               done, joined(m_ignored, ", ").c_str()));
    if (!lines.empty())
        m_doc.ui().MessageBox(joined(lines, "\n"), MsgButtons::Ok, MsgIcon::Warning);
    // Warnings make the outcome Failed even when the walk reached its end.
    if (!ok || !lines.empty())
        return TransferOutcome::Failed;
    complete(progress);
    return TransferOutcome::Complete;
}

TransferOutcome ParameterTransfer::finishRead(bool ok, Progress& progress)
{
    // Views are refreshed and the document is marked modified even after a failed read, since
    // records already read may have changed.
    m_doc.UpdateAllViews();
    m_doc.SetModifiedFlag();
    return conclude(Mode::Read, ok, progress);
}

TransferOutcome ParameterTransfer::finishDump(bool ok, DeviceConnection& connection, Progress& progress)
{
    m_doc.UpdateAllViews();
    // Only a dump that stopped early marks the document modified.
    if (!ok)
        m_doc.SetModifiedFlag();
    // A dump that stopped half-way must not leave the controller programming either.
    if ((ok || m_doc.ConnectionState() == CTarn3Doc::Programmable) && !connection.EndProgramming()) {
        m_programModeMayRemain = true;
        const ComProtocol* port = connection.Port();
        // The reason is the open failure when there is no port, the device's own error text when
        // the "LO" was refused, and the port's last status otherwise.
        const std::string why = !port                                       ? CommStatus::Text(CommStatus::CannotOpen)
                                : port->m_lastError == CommStatus::Rejected ? DeviceErrors::Text(port->m_deviceError)
                                                                            : CommStatus::Text(port->m_lastError);
        m_log.AddEntry(&m_doc, Format("Unable to end program mode : %s", why.c_str()), nullptr);
    }
    return conclude(Mode::Program, ok, progress);
}

bool ParameterTransfer::acceptsProgramming(DeviceConnection& connection)
{
    // The full identification runs the programming test; when it is accepted the controller stays
    // in program mode until finishDump sends "LO".
    const int state = connection.Identify(false);
    if (state < CTarn3Doc::Identified) {
        m_doc.ui().MessageBox("Tarnvale III not responding");
        return false;
    }
    // A controller that answers but refuses programming is reported with the port's device error,
    // or with no reason when there is no port.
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

bool ParameterTransfer::transferSelection(Mode mode, const Selection& selection, int arm, Progress& progress)
{
    const char* verb = mode == Mode::Read ? "Reading" : "Downloading";
    CDirectory& dir = *selection.directory;
    if (selection.section) {
        CSubdirectory& section = *selection.section;
        // For a single section the bar counts that section's records only.
        progress.SetRange(0, section.RecordCount(), 1);
        if (dir.PerInstanceSections())
            progress.SetText(Format("%s %s directory", verb, section.Name().c_str()));
        else if (!dir.HasInstancesPerArm())
            progress.SetText(Format("%s %s %s directory", verb, dir.DisplayName().c_str(), section.Name().c_str()));
        else
            progress.SetText(
                Format("%s Arm %d %s %s directory", verb, arm + 1, dir.DisplayName().c_str(), section.Name().c_str()));
        return transferSection(mode, dir, section, arm, &progress);
    }
    progress.SetRange(0, dir.RecordCount(), 1);
    if (!transferDirectory(mode, dir, arm, &progress))
        return false;
    // Only an Arm directory pulls in more directories; any other selection ends here.
    if (dir.Type() != CDirectory::Arm)
        return true;
    // An arm goes together with its meters and products.
    for (int type : {int(CDirectory::Meter), int(CDirectory::Product)}) {
        const CDirectory* first = m_doc.FirstDirectory(type);
        if (!first)
            continue;
        // The bar is resized for each type as the count times the records of the first such
        // directory: 3 meters of 20 records give 0..60, started again at 0.
        const int count = type == CDirectory::Meter ? m_doc.Meters() : m_doc.Products();
        progress.SetRange(0, count * first->RecordCount(), 1);
        progress.SetPos(0);
        // Every directory of the type is transferred for the same arm, in document order.
        for (const auto& d : m_doc.Directories())
            if (d->Type() == type && !transferDirectory(mode, *d, arm, &progress))
                return false;
    }
    return true;
}

TransferOutcome ParameterTransfer::ReadSelection(const Selection& selection, Progress& progress)
{
    if (!selection.directory)
        return TransferOutcome::Nothing;
    if (armAddressRefused(selection.arm))
        return TransferOutcome::Refused;
    progress.SetCaption("Reading Selection...");
    progress.SetText("Initiating read...");
    // The window is shown before the controller is asked, so its text stays up while the
    // identification runs.
    progress.Show();
    if (!responds())
        return TransferOutcome::Failed;
    // A negative arm in the selection is walked as the first arm.
    const bool ok = transferSelection(Mode::Read, selection, std::max(selection.arm, 0), progress);
    return finishRead(ok, progress);
}

TransferOutcome ParameterTransfer::ReadAllCommand(Progress& progress)
{
    progress.SetCaption("Reading Tarnvale III ...");
    progress.SetText(Format("Reading data to %s", m_doc.Title().c_str()));
    // The bar covers every parameter of the document; transferAll moves it past the arms it skips.
    progress.SetRange(0, m_doc.ParameterCount(), 1);
    progress.Show();
    if (!responds())
        return TransferOutcome::Failed;
    noteMissingDirectories();
    const bool ok = ReadAll(&progress);
    return finishRead(ok, progress);
}

TransferOutcome ParameterTransfer::DumpSelection(const Selection& selection, Progress& progress)
{
    if (!selection.directory)
        return TransferOutcome::Nothing;
    if (armAddressRefused(selection.arm))
        return TransferOutcome::Refused;
    progress.SetCaption("Transmitting Selection ...");
    progress.SetText("Initiating download...");
    progress.Show();
    // One connection serves the programming test and the closing "LO", so every path after an
    // accepted test ends in finishDump.
    DeviceConnection connection(m_doc, m_ports);
    if (!acceptsProgramming(connection))
        return TransferOutcome::Failed;
    const bool ok = transferSelection(Mode::Program, selection, std::max(selection.arm, 0), progress);
    return finishDump(ok, connection, progress);
}

TransferOutcome ParameterTransfer::DumpAllCommand(Progress& progress)
{
    // Unlike the other commands, the full dump tests programming before the progress window is set
    // up or shown.
    DeviceConnection connection(m_doc, m_ports);
    if (!acceptsProgramming(connection))
        return TransferOutcome::Failed;
    progress.SetCaption(Format("Writing data in %s to Tarnvale III", m_doc.Title().c_str()));
    progress.SetRange(0, m_doc.ParameterCount(), 1);
    progress.Show();
    noteMissingDirectories();
    const bool ok = ProgramAll(&progress);
    return finishDump(ok, connection, progress);
}

} // namespace velquist
