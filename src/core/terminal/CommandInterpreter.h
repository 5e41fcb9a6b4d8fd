#pragma once

#include "terminal/CMacro.h"

#include <memory>
#include <string>
#include <vector>

namespace velquist {

class ComProtocol;
class CTarn3Doc;
class EmulatorHost;
class PortRegistry;
class Progress;
class TerminalSession;
class Ui;

// The terminal's command interpreter: the command line's rules, the built-in commands, device
// commands sent to the selected arm with their transcript lines, the log, the "PT" report
// capture, and the macros that feed it one line a turn. The window (CEmulatorView), the CLI
// and tests drive it the same way.
class CommandInterpreter {
public:
    // Transcript limit: past kTranscriptLimit characters the oldest go, kTranscriptKeep remain.
    static constexpr std::size_t kTranscriptLimit = 20256;
    static constexpr std::size_t kTranscriptKeep = 20000;
    // The context-help id of the window before a command is chosen.
    static constexpr int kWindowHelpId = 0x82;

    CommandInterpreter(const CTarn3Doc& doc, PortRegistry& ports, TerminalSession& session, Ui& ui, EmulatorHost& host);
    ~CommandInterpreter();
    CommandInterpreter(const CommandInterpreter&) = delete;
    CommandInterpreter& operator=(const CommandInterpreter&) = delete;

    // What a change of the command line did.
    enum class Change { Nothing, Rewritten, Executed };
    // The command line's text changed to `text`: up to seven characters are upper-cased
    // (m_command gets the text to show); at a CR, a line of two characters or more is executed
    // at the selected arm's address and the command line emptied.
    Change OnChangeCommand(const std::string& text);
    // A line typed into the command line one key at a time, then Enter (what a pasted line
    // or a line from standard input stands for).
    void TypeLine(const std::string& line);
    // The command line gets a device command template (from the Commands menu); one that ends
    // in CR is executed at once.
    Change OnDeviceCommand(int id);
    // Executes m_command (typed, or the next macro line), then advances the running macros.
    void ExecuteCommand();
    // Sends m_lastCommand to m_address; the answer (or rejection, or failure text) goes to
    // m_response. True when an answer or a rejection came.
    bool SendToDevice();
    // Adds one transcript line (with the address for a device command).
    void OutputLine(bool withAddress);

    // The arm list: the 0-based arms that have an address, in arm order.
    std::vector<int> AddressedArms() const;
    // Selects a 0-based arm (the arm list) and its address.
    void SelectArm(int arm);
    // Closing the window: the log closes with it.
    void Close();
    // Cancels every running macro (as Cancel in the macro progress window).
    void CancelMacros();

    bool MacroRunning() const { return m_macro != nullptr; }
    const CMacro* Macro() const { return m_macro.get(); }
    int HelpId() const { return m_helpId; }
    // Whether the last macro stack ended by a cancel; and how many of its lines failed
    // (a macro that could not run or ended on an error, a rejected or failed device command,
    // an unknown WAITFOR flag).
    bool Aborted() const { return m_aborted; }
    int Failures() const { return m_failures; }
    void ResetFailures() { m_failures = 0; }

    std::string m_command;
    std::string m_lastCommand;
    std::string m_response;
    std::string m_transcript;
    int m_arm = 0;
    int m_address = 0;

private:
    // The outcome of the last device exchange, as the transcript and WAITFOR need it.
    enum class Sent { NoPort, NotSent, Accepted, Rejected, Failed };

    bool interpretBuiltIn();
    void play();
    void arm();
    void address();
    void delay();
    void waitFor();
    void logCommand();
    void captureReport(ComProtocol& port);
    Progress& progress(const char* caption);
    void advanceMacros();
    void failed() { ++m_failures; }

    const CTarn3Doc& m_doc;
    PortRegistry& m_ports;
    TerminalSession& m_session;
    Ui& m_ui;
    EmulatorHost& m_host;
    std::unique_ptr<CMacro> m_macro;
    int m_helpId = kWindowHelpId;
    Sent m_sent = Sent::Failed;
    bool m_skipLine = false;
    bool m_aborted = false;
    int m_failures = 0;
};

} // namespace velquist
