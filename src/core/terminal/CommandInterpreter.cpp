/*
 * Turns command-line edits into executed commands. OnChangeCommand upper-cases the start of the
 * line while it is typed, and at a CR it calls ExecuteCommand. That runs the line either as a
 * built-in (PLAY, CLS, ECHO, PROMPT, ARM, ADDRESS, DELAY, WAITFOR, LOG, EXIT) or by sending it
 * through the document's port to m_address. Each executed line moves from m_command to
 * m_lastCommand, gets its answer in m_response, and adds a transcript line that also goes to the
 * log and the host. Macros form a CMacro stack held through m_macro, innermost first; after every
 * line advanceMacros fetches the next macro line into m_command and calls m_host.PostNextLine. One
 * progress window in the session carries Cancel for macros, DELAY and WAITFOR.
 */
#include "terminal/CommandInterpreter.h"

#include "comm/CommStatus.h"
#include "comm/ComProtocol.h"
#include "comm/DeviceErrors.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "terminal/CommandWords.h"
#include "terminal/DeviceCommandMenu.h"
#include "terminal/EmulatorHost.h"
#include "terminal/TerminalSession.h"
#include "terminal/WaitForFlags.h"
#include "text/Format.h"
#include "text/LeadingNumber.h"
#include "ui/Ui.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace velquist {

namespace {

constexpr const char* kNoPort = "Communications Not Yet configured.\n              \t\t Close Terminal Emulator and "
                                "select 'Options|Options for this Document...'";

// Pads with blanks up to `width` but never cuts, so a longer text comes back whole; OutputLine
// cuts device commands itself before padding. Example: "CLS" at width 6 gives "CLS   ".
std::string padded(std::string text, int width)
{
    if (width > 0 && text.size() < std::size_t(width))
        text.append(std::size_t(width) - text.size(), ' ');
    return text;
}

} // namespace

CommandInterpreter::CommandInterpreter(const CTarn3Doc& doc, PortRegistry& ports, TerminalSession& session, Ui& ui,
                                       EmulatorHost& host)
    : m_doc(doc), m_ports(ports), m_session(session), m_ui(ui), m_host(host)
{
    // Starts on the first arm that has an address; when no arm has one, arm 0 and its address 0
    // are taken.
    const std::vector<int> arms = AddressedArms();
    SelectArm(arms.empty() ? 0 : arms.front());
}

CommandInterpreter::~CommandInterpreter() = default;

CommandInterpreter::Change CommandInterpreter::OnChangeCommand(const std::string& text)
{
    // A text equal to the last executed command reports Nothing and leaves m_command unchanged.
    if (text == m_lastCommand)
        return Change::Nothing;
    const std::size_t cr = text.find('\r');
    if (cr == std::string::npos) {
        m_command = text;
        // Only the command word and what follows it closely: arguments typed after the
        // seventh character keep their case.
        if (m_command.size() < 8)
            for (char& c : m_command)
                c = char(std::toupper(static_cast<unsigned char>(c)));
        // The first two characters pick the context help when they match a menu code; otherwise
        // the previous help id stays.
        if (const auto* command = DeviceCommandMenu::FindByCode(m_command))
            m_helpId = DeviceCommandMenu::HelpId(*command);
        // Rewritten tells the caller to show m_command instead of what was typed, e.g. "eq"
        // becomes "EQ"; a text of eight characters or more is never rewritten here.
        return m_command == text ? Change::Nothing : Change::Rewritten;
    }
    // Anything after the first CR is dropped.
    m_command = text.substr(0, cr);
    // Zero or one character before the CR is not executed: "\r" alone gives cr 0, m_command "" and
    // Rewritten, which empties the command line.
    if (cr < 2)
        return Change::Rewritten;
    // The address is re-read from the selected arm at each CR, so an ADDRESS override lasts only
    // until the next line executed through here.
    m_address = m_doc.ArmAddress(m_arm);
    ExecuteCommand();
    return Change::Executed;
}

void CommandInterpreter::TypeLine(const std::string& line)
{
    // `control` is what the command line shows: rewritten whenever the rules change it.
    std::string control;
    // Each key is fed as if typed, and a rewritten text becomes the base for the next key, so only
    // the first seven characters are upper-cased: "echo hello" builds "ECHO HE", then "llo" is
    // appended as typed, giving "ECHO HEllo".
    for (char c : line) {
        control += c;
        if (OnChangeCommand(control) == Change::Rewritten)
            control = m_command;
    }
    // The closing CR executes the built text, unless it has fewer than two characters.
    OnChangeCommand(control + "\r");
}

CommandInterpreter::Change CommandInterpreter::OnDeviceCommand(int id)
{
    const auto* command = DeviceCommandMenu::Find(id);
    // An id that no menu row has changes nothing, not even the help id.
    if (!command)
        return Change::Nothing;
    m_helpId = DeviceCommandMenu::HelpId(*command);
    const std::string line = DeviceCommandMenu::Template(*command);
    // A Send template ends in CR and executes at once. For the other templates m_command is set
    // afterwards, because OnChangeCommand leaves it untouched when the template equals the last
    // command.
    const Change change = OnChangeCommand(line);
    if (change != Change::Executed)
        m_command = line;
    return change;
}

void CommandInterpreter::ExecuteCommand()
{
    // The line moves to m_lastCommand and the command line empties before anything runs. Built-ins
    // and SendToDevice read m_lastCommand, and advanceMacros can then put the next macro line into
    // m_command.
    m_lastCommand = std::exchange(m_command, std::string());
    if (m_skipLine) {
        // A macro fetch that handled its lines itself and has nothing for the terminal.
        m_skipLine = false;
    } else if (!interpretBuiltIn()) {
        SendToDevice();
        // A transcript line is written only when the exchange reached the device (accepted,
        // rejected, or failed after sending). NoPort and NotSent have already been reported in a
        // message.
        if (m_sent != Sent::NoPort && m_sent != Sent::NotSent)
            OutputLine(true);
    }
    // Runs after built-ins too, so after a PLAY the new innermost macro's first line is fetched
    // here.
    advanceMacros();
}

bool CommandInterpreter::interpretBuiltIn()
{
    // ECHO and PROMPT replace m_lastCommand with their argument, so their transcript line shows
    // only that text.
    const std::string line = m_lastCommand;
    m_response.clear();
    // These are prefix tests, so lines such as "ARM2" or "LOGFILE" count as built-ins and never
    // reach the device.
    if (CommandWords::StartsWith(line, "PLAY")) {
        play();
    } else if (CommandWords::Is(line, "CLS")) {
        m_transcript.clear();
        m_host.TranscriptCleared();
    } else if (CommandWords::StartsWith(line, "ECHO")) {
        // Example: "ECHO  hi" keeps the text from position 4 with leading blanks dropped, so "hi"
        // is shown with an empty response.
        m_lastCommand = CommandWords::Argument(line, 4);
        OutputLine(false);
    } else if (CommandWords::StartsWith(line, "PROMPT")) {
        m_lastCommand = CommandWords::Argument(line, 6);
        m_host.Prompt(m_lastCommand);
        OutputLine(false);
    } else if (CommandWords::StartsWith(line, "ARM")) {
        arm();
    } else if (CommandWords::StartsWith(line, "ADDRESS")) {
        address();
    } else if (CommandWords::StartsWith(line, "DELAY")) {
        delay();
    } else if (CommandWords::StartsWith(line, "WAITFOR")) {
        waitFor();
    } else if (CommandWords::StartsWith(line, "LOG")) {
        logCommand();
    } else if (CommandWords::Is(line, "EXIT")) {
        m_host.CloseEmulator();
    } else {
        return false;
    }
    return true;
}

void CommandInterpreter::play()
{
    // PLAY without a name opens a file dialog; cancelling it ends here, before any transcript
    // line.
    std::string name = CommandWords::Argument(m_lastCommand, 4);
    if (name.empty()) {
        auto chosen = m_ui.ChooseOpenFile("Open", "*.MAC", "Macro Files (*.mac)");
        if (!chosen)
            return;
        name = chosen->string();
    }
    // Only for the outermost macro: the question about an open log comes once per stack.
    if (!m_macro && m_session.Logging() &&
        m_ui.MessageBox("Logging is enabled. Close logfile before running macro?\n(If the macro contains log "
                        "commands, select Yes will allow the macro to function as intended)",
                        MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes)
        m_session.CloseLog();
    // The PLAY line goes into the transcript before the macro loads, so its error or its first
    // lines follow it.
    OutputLine(false);
    // A new stack clears the abort flag. A nested PLAY instead raises the depth, which OutputLine
    // turns into indentation.
    if (!m_macro)
        m_aborted = false;
    else
        m_session.RaiseDepth();
    // The new macro takes the current one as its parent, so m_macro points at the innermost macro.
    m_macro = std::make_unique<CMacro>(name, std::move(m_macro), m_session, m_ui);
    if (m_macro->ErrorCode() != CMacro::NoError) {
        failed();
        m_ui.MessageBox(Format("Error executing %s... %s", name.c_str(), m_macro->GetErrorText().c_str()),
                        MsgButtons::Ok, MsgIcon::Error);
        // On a load error the parent comes back and the depth raised above is lowered again.
        m_macro = m_macro->TakeParent();
        if (m_macro)
            m_session.LowerDepth();
        // A macro that never ran has not completed: no "Macro complete" for it.
        if (!m_macro)
            return;
    }
    // Creates the shared progress window only when none exists yet; its caption is set only at
    // that moment.
    progress("Executing macro....");
    m_ui.SetStatusText("Running macro...");
}

void CommandInterpreter::arm()
{
    // The number is 1-based: "ARM 2" selects arm index 1. "ARM 0", or a number above both the
    // document's arm count and kArms, fails.
    const int n = LeadingNumber::ToInt(CommandWords::After(m_lastCommand, 3));
    // An arm the document does not have, or one without an address, is answered here: it
    // must not go to whichever controller answers at address 0 or a stale address.
    if (n < 1 || n > std::min(m_doc.Arms(), CTarn3Doc::kArms) || m_doc.ArmAddress(n - 1) == 0) {
        failed();
        m_response = Format("Arm %d has no address - not switched", n);
    } else {
        m_arm = n - 1;
        m_address = m_doc.ArmAddress(m_arm);
        m_response = Format("Switched to arm %d ", n);
    }
    OutputLine(false);
}

void CommandInterpreter::address()
{
    // No range check; the number is used as given until the next CR or SelectArm takes the arm's
    // address again.
    m_address = LeadingNumber::ToInt(CommandWords::After(m_lastCommand, 7));
    m_response = Format("Switched to address %d ", m_address);
    OutputLine(false);
}

void CommandInterpreter::delay()
{
    // A negative number clamps to 0, so the loop ends at once. Cancel ends only this wait;
    // advanceMacros then checks the same window.
    const long seconds = std::max(0, LeadingNumber::ToInt(CommandWords::After(m_lastCommand, 5)));
    m_response = Format("Delaying %lu secs", static_cast<unsigned long>(seconds));
    OutputLine(false);
    Progress& window = progress("Executing delay....");
    window.SetText(m_response);
    const std::int64_t end = m_session.nowSeconds() + seconds;
    while (m_session.nowSeconds() < end) {
        window.PeekAndPump();
        if (window.Cancelled())
            break;
        m_session.rest();
    }
    window.SetText("");
}

void CommandInterpreter::waitFor()
{
    OutputLine(false);
    // A '!' anywhere in the argument means waiting for the flag to clear, and the text up to and
    // including it is dropped. Example: "WAITFOR !X" gives wantSet false and args "X".
    std::string args = CommandWords::After(m_lastCommand, 7);
    bool wantSet = true;
    if (const std::size_t bang = args.find('!'); bang != std::string::npos) {
        wantSet = false;
        args.erase(0, bang + 1);
    }
    args.erase(0, args.find_first_not_of(' '));
    const auto flag = WaitForFlags::Find(args);
    if (!flag) {
        failed();
        m_ui.MessageBox("Unknown flag specified in WAITFOR command", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // Polls by sending EQ again and again, so the WAITFOR line itself no longer sits in
    // m_lastCommand.
    m_lastCommand = "EQ";
    Progress& window = progress("Waiting for status change");
    // The message is the text after the first two characters of args, blanks removed. A custom
    // message comes with a beep; the default one names the flag.
    std::string message = CommandWords::Argument(args, 2);
    if (message.empty())
        message = Format("Waiting for %s flag %s", flag->name, wantSet ? "" : "to Clear");
    else
        m_ui.Beep();
    window.SetText(message);
    for (;;) {
        SendToDevice();
        // The loop ends only when the answer shows the wanted state, when nothing can be sent, or
        // on Cancel; rejected or failed exchanges keep polling.
        if (m_sent == Sent::Accepted && WaitForFlags::IsSet(*flag, m_response) == wantSet)
            break;
        // Without a port, or with a command that cannot go out, no answer will ever come.
        if (m_sent == Sent::NoPort || m_sent == Sent::NotSent)
            break;
        window.PeekAndPump();
        if (window.Cancelled())
            break;
    }
    window.SetText("");
}

void CommandInterpreter::logCommand()
{
    // LOG toggles. An open log closes whatever argument follows; otherwise the argument is the
    // file name, and only a return of 1 counts as opened.
    if (m_session.Logging()) {
        m_session.CloseLog();
        m_ui.SetStatusText("Ready");
    } else if (m_session.OpenLog(CommandWords::After(m_lastCommand, 3)) == 1) {
        m_ui.SetStatusText("Logging... type LOG with no arguments to close log file");
    } else {
        failed();
        m_ui.MessageBox("Error: Must specify log file name", MsgButtons::Ok, MsgIcon::Warning);
    }
}

bool CommandInterpreter::SendToDevice()
{
    auto* port = m_ports.GetPort(m_doc.Port());
    if (!port) {
        m_sent = Sent::NoPort;
        failed();
        m_ui.MessageBox(kNoPort, MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    // The wait cursor lasts for this scope, which covers the exchange and any report capture.
    WaitCursor wait(m_ui);
    const TextReply reply = port->Exchange(m_address, m_lastCommand);
    if (reply.Accepted()) {
        m_sent = Sent::Accepted;
        m_response = reply.text;
        // Only an accepted line starting with "PT" makes the port be read for a report after the
        // answer.
        if (m_lastCommand.rfind("PT", 0) == 0)
            captureReport(*port);
        return true;
    }
    failed();
    if (reply.Rejected()) {
        m_sent = Sent::Rejected;
        // The rejection text is "NO", the two-digit device error, then its text, e.g. "NO07 -
        // ...". True is returned because the device did answer.
        m_response = Format("NO%02.2d - %s", int(reply.deviceError), DeviceErrors::Text(reply.deviceError).c_str());
        return true;
    }
    if (!reply.sent) {
        m_sent = Sent::NotSent;
        port->ReportError(nullptr, MsgButtons::OkCancel);
        return false;
    }
    m_sent = Sent::Failed;
    // Outside a macro a failure after sending is reported by the port. Inside one it is not, and
    // the status text in m_response goes into the transcript instead.
    if (!m_macro)
        port->ReportError(nullptr, MsgButtons::OkCancel);
    m_response = CommStatus::Text(reply.status);
    return false;
}

void CommandInterpreter::captureReport(ComProtocol& port)
{
    // The report goes into the log when one is open; REPORT.TXT is then left as it was.
    std::FILE* file = nullptr;
    if (!m_session.Logging()) {
        // Opened for writing, so an earlier REPORT.TXT is replaced; when the open fails, no
        // capture takes place.
        file = std::fopen(m_session.reportFile.string().c_str(), "w");
        if (!file)
            return;
    }
    auto window = m_host.CreateProgress();
    window->SetCaption("Capturing report....");
    window->Show();
    unsigned char byte = 0;
    // Reads one byte per call until Read returns anything other than 1. CRs are dropped, so CR-LF
    // lines are stored with LF only.
    while (port.Read(&byte, 1, -1) == 1) {
        if (byte != '\r') {
            if (file)
                std::fputc(byte, file);
            else
                m_session.WriteLog(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        }
        window->PeekAndPump();
        if (window->Cancelled())
            break;
    }
    // The capture window closes before the report opens in the default program.
    window.reset();
    if (file) {
        std::fclose(file);
        m_ui.OpenWithDefaultProgram(m_session.reportFile);
    }
}

void CommandInterpreter::OutputLine(bool withAddress)
{
    // Two blanks per macro level. A device line holds the two-digit address and the command cut
    // and padded to 40 minus the indent; a built-in line is padded to 42 minus the indent. Example
    // at depth 0, address 3, "EQ": "03EQ" plus 38 blanks, then " " and the response.
    const int indent = 2 * m_session.MacroDepth();
    std::string line(std::size_t(indent), ' ');
    if (withAddress) {
        const int width = std::max(0, 40 - indent);
        line += Format("%02.2d", m_address);
        line += padded(m_lastCommand.substr(0, std::size_t(width)), width);
    } else {
        line += padded(m_lastCommand, 42 - indent);
    }
    line += " " + m_response + "\r\n";
    m_transcript += line;
    // Past kTranscriptLimit characters the oldest are cut so that kTranscriptKeep remain; the cut
    // can fall inside a line.
    if (m_transcript.size() > kTranscriptLimit)
        m_transcript.erase(0, m_transcript.size() - kTranscriptKeep);
    m_session.WriteLog(line);
    m_host.LineAdded(line);
}

Progress& CommandInterpreter::progress(const char* caption)
{
    // One window per session, shared by macros, DELAY and WAITFOR; a later caller reuses it under
    // the first caption.
    if (!m_session.MacroProgress()) {
        m_session.SetMacroProgress(m_host.CreateProgress());
        m_session.MacroProgress()->SetCaption(caption);
        m_session.MacroProgress()->Show();
    }
    return *m_session.MacroProgress();
}

void CommandInterpreter::advanceMacros()
{
    // A yielded fetch leaves m_skipLine set, so the next ExecuteCommand runs nothing and only
    // advances again.
    if (m_macro && m_macro->State() == CMacro::Running) {
        m_command = m_macro->GetNextLine();
        m_skipLine = m_macro->Yielded();
        // Ended macros unwind: each is replaced by its parent, the depth is lowered and the
        // parent's next line is fetched. That parent can end too, so the loop may climb the whole
        // stack.
        while (m_macro && m_macro->State() == CMacro::Ended) {
            if (m_macro->ErrorCode() != CMacro::EndOfFile)
                failed(); // a GOTO without its label, a LOG that could not open
            m_macro = m_macro->TakeParent();
            m_session.LowerDepth();
            if (m_macro) {
                m_command = m_macro->GetNextLine();
                m_skipLine = m_macro->Yielded();
            }
        }
    }
    // Without a progress window there is nothing to pump or cancel; typed lines outside macros
    // stop here.
    Progress* window = m_session.MacroProgress();
    if (!window)
        return;
    window->PeekAndPump();
    const bool cancelled = window->Cancelled();
    if (cancelled)
        CancelMacros();
    // With the stack gone, the status text is set and the window destroyed, so the next PLAY
    // creates a fresh window.
    if (!m_macro) {
        m_ui.SetStatusText(cancelled ? "Macro aborted by user" : "Macro complete");
        m_session.DestroyMacroProgress();
        return;
    }
    // PostNextLine is called only while the innermost macro runs, with its line already in
    // m_command.
    if (m_macro->State() == CMacro::Running)
        m_host.PostNextLine();
}

void CommandInterpreter::CancelMacros()
{
    // Dropping the innermost macro drops the whole stack, since each macro owns its parent. The
    // progress window stays for advanceMacros to close.
    m_macro.reset();
    m_session.ResetDepth();
    m_command.clear();
    m_lastCommand.clear();
    m_skipLine = false;
    m_aborted = true;
}

std::vector<int> CommandInterpreter::AddressedArms() const
{
    std::vector<int> arms;
    // Lists only arms below both the document's arm count and kArms.
    for (int arm = 0; arm < std::min(m_doc.Arms(), CTarn3Doc::kArms); ++arm)
        if (m_doc.ArmAddress(arm) != 0)
            arms.push_back(arm);
    return arms;
}

void CommandInterpreter::SelectArm(int arm)
{
    m_arm = arm;
    m_address = m_doc.ArmAddress(arm);
}

void CommandInterpreter::Close()
{
    // The macro stack and its window go first; the log closes whether or not a macro ran.
    if (m_macro) {
        m_macro.reset();
        m_session.ResetDepth();
        m_session.DestroyMacroProgress();
    }
    m_session.CloseLog();
    m_ui.SetStatusText("Ready");
}

} // namespace velquist
