/*
 * Tests the terminal's CommandInterpreter through a TerminalFixture: typed lines are upper-cased
 * and sent to the controller at the selected arm's address, ARM, ECHO and LOG are answered
 * locally, and PT replies are captured as a report. Every exchange goes to the transcript and,
 * while logging, to a log file; DeviceLine rebuilds the transcript format the expectations compare
 * against. The last tests check the device command menu table and the WaitForFlags table, which
 * gives each flag name a position and bit mask in an EQ answer.
 */
#include "comm/CommStatus.h"
#include "terminal/DeviceCommandMenu.h"
#include "terminal/WaitForFlags.h"
#include "text/Format.h"

#include "TerminalFixture.h"

#include <gtest/gtest.h>

namespace velquist::test {

namespace {

// The transcript line of a device command: address, command cut/padded to 40, answer.
std::string DeviceLine(int address, const std::string& command, const std::string& answer)
{
    std::string text = command;
    text.resize(40, ' ');
    // Two-digit address, then the command cut or padded to 40 by resize: DeviceLine(1, "EQ", "X")
    // is "01", EQ and 38 spaces, " X" and CRLF.
    return Format("%02d", address) + text + " " + answer + "\r\n";
}

} // namespace

TEST(CommandInterpreterTest, TypedLinesAreUpperCasedToTheSeventhCharacterAndNeedTwo)
{
    TerminalFixture f;
    f.OpenPort();
    f.controller->answer = [](int, const std::string& text) { return text + " 1"; };
    auto& t = f.Terminal();

    // OnChangeCommand upper-cases the new text and reports Rewritten when it changed it.
    EXPECT_EQ(t.OnChangeCommand("e"), CommandInterpreter::Change::Rewritten);
    EXPECT_EQ(t.m_command, "E");
    f.Type("eq");
    f.Type("x");
    EXPECT_EQ(f.Sent(), std::vector<std::string>{"EQ"}); // "x" and Enter does nothing

    // Typed one key at a time: up to seven characters are upper-cased, later ones keep case.
    t.OnChangeCommand(""); // the "x" left on the command line is rubbed out
    // Each keystroke passes the whole new text; the first seven characters, "pv sy 1", are
    // upper-cased and the "11abc" typed after them keeps its case.
    for (char c : std::string("pv sy 111abc"))
        t.OnChangeCommand(t.m_command + c);
    EXPECT_EQ(t.m_command, "PV SY 111abc");
    // A carriage return at the end executes the line without it.
    EXPECT_EQ(t.OnChangeCommand(t.m_command + "\r"), CommandInterpreter::Change::Executed);
    EXPECT_EQ(f.Sent().back(), "PV SY 111abc");
    EXPECT_EQ(f.controller->commands.back().first, 1);
    EXPECT_EQ(t.HelpId(), 8202); // PV's prompt: the second entry of the second sub-menu
}

TEST(CommandInterpreterTest, ArmListAndArmCommand)
{
    TerminalFixture f;
    // Indexes are zero-based: index 0 keeps its address, index 2 gets 5, and the rest get 0, so
    // only those two have an address.
    f.doc->SetArmAddress(1, 0);
    f.doc->SetArmAddress(2, 5);
    f.doc->SetArmAddress(3, 0);
    f.doc->SetArmAddress(4, 0);
    f.doc->SetArmAddress(5, 0);
    f.OpenPort();
    f.controller->answer = [](int, const std::string& text) { return text; };
    auto& t = f.Terminal();
    EXPECT_EQ(t.AddressedArms(), (std::vector<int>{0, 2})); // "Arm 1" and "Arm 3"

    t.SelectArm(2);
    f.Type("EQ");
    EXPECT_EQ(f.controller->commands.back().first, 5);

    // An arm without an address, or one the document does not have, is answered here.
    f.Type("ARM 2");
    f.Type("ARM 7");
    EXPECT_EQ(t.m_arm, 2);
    f.Type("ARM 1");
    EXPECT_EQ(t.m_arm, 0);
    EXPECT_EQ(f.controller->commands.size(), 1u);
    EXPECT_NE(t.m_transcript.find("ARM 2"), std::string::npos);
    EXPECT_NE(t.m_transcript.find("Arm 2 has no address - not switched"), std::string::npos);
    EXPECT_NE(t.m_transcript.find("Switched to arm 1 \r\n"), std::string::npos);
}

TEST(CommandInterpreterTest, TranscriptLinesOfDeviceAndBuiltInCommands)
{
    TerminalFixture f;
    f.OpenPort();
    f.controller->answer = [](int, const std::string& text) -> std::optional<std::string> {
        if (text == "PC SY 111 5")
            return "NO24";
        return text + " OK";
    };
    auto& t = f.Terminal();
    f.Type("PC SY 111 5");
    f.Type("ECHO   hello");
    const std::string longCommand = "RD " + std::string(50, '7');
    f.Type(longCommand);
    // The NO24 reply gains its description; the ECHO line drops the spaces after ECHO and pads its
    // text to 42 before a space and an empty answer; the 53-character command is cut to 40 in its
    // column while the answer keeps it whole.
    EXPECT_EQ(t.m_transcript, DeviceLine(1, "PC SY 111 5", "NO24 - Must be in Program Mode") + std::string("hello") +
                                  std::string(37, ' ') + " \r\n" +
                                  DeviceLine(1, longCommand.substr(0, 40), longCommand + " OK"));
}

TEST(CommandInterpreterTest, TranscriptKeepsTheLast20000CharactersPast20256)
{
    TerminalFixture f;
    auto& t = f.Terminal();
    // Each ECHO line is 45 characters: 450 of them stay, the 451st cuts the transcript.
    for (int i = 0; i < 450; ++i)
        f.Type("ECHO line");
    // 450 * 45 = 20250 stays under 20256; the next line makes 20295, so the transcript is cut to
    // its last 20000 characters.
    EXPECT_EQ(t.m_transcript.size(), 20250u);
    f.Type("ECHO LAST");
    EXPECT_EQ(t.m_transcript.size(), 20000u);
    EXPECT_EQ(t.m_transcript.substr(t.m_transcript.size() - 45, 4), "LAST");
}

TEST(CommandInterpreterTest, LogGetsEveryLineUnchanged)
{
    TerminalFixture f;
    f.OpenPort();
    // The percent signs check that answers reach the log without formatting.
    f.controller->answer = [](int, const std::string&) { return std::string("RD 100% %s %d"); };
    const std::string log = (f.dir / "session.log").string();
    f.Run("LOG " + log);
    EXPECT_EQ(f.ui.statusTexts.back(), "Logging... type LOG with no arguments to close log file");
    f.Type("RD 1");
    f.Type("LOG");
    EXPECT_EQ(f.ui.statusTexts.back(), "Ready");
    f.Type("ECHO after");

    const std::string text = f.Read("session.log");
    EXPECT_EQ(text.rfind("Log started ", 0), 0u);
    // After the "Log started" line the log holds only the RD exchange: neither LOG nor the ECHO
    // after closing is written.
    const std::size_t firstLine = text.find("\r\n") + 2;
    EXPECT_EQ(text.substr(firstLine), DeviceLine(1, "RD 1", "RD 100% %s %d"));

    f.session.CloseLog();
    f.Type("LOG");
    EXPECT_EQ(f.ui.messages.back(), "Error: Must specify log file name");
}

TEST(CommandInterpreterTest, PrintTicketCapturesTheReport)
{
    TerminalFixture f;
    f.OpenPort();
    // The reply, then the report the controller prints after it.
    f.controller->answer = [](int, const std::string& text) { return text + "\r\nTICKET 42\r\nNET 100%\r\n"; };

    f.Type("PT");
    EXPECT_EQ(f.Read("REPORT.TXT"), "TICKET 42\nNET 100%\n\n");
    EXPECT_EQ(f.captions.back(), "Capturing report....");

    std::filesystem::remove(f.dir / "REPORT.TXT");
    f.Run("LOG " + (f.dir / "pt.log").string());
    f.Type("PT 7");
    f.Type("LOG");
    // With a log open the report goes into the log instead of REPORT.TXT.
    EXPECT_FALSE(std::filesystem::exists(f.dir / "REPORT.TXT"));
    const std::string log = f.Read("pt.log");
    // The report is read as part of the exchange, so it comes before the command's line.
    EXPECT_NE(log.find("TICKET 42\nNET 100%\n\n" + DeviceLine(1, "PT 7", "PT 7")), std::string::npos);
}

TEST(CommandInterpreterTest, FailuresOfTheLine)
{
    TerminalFixture f;
    auto& t = f.Terminal();
    // No port: the message, nothing in the transcript.
    f.Type("EQ");
    EXPECT_EQ(f.ui.messages.back().rfind("Communications Not Yet configured.", 0), 0u);
    EXPECT_TRUE(t.m_transcript.empty());

    // No reply: the error box, and the status text as the answer.
    f.OpenPort();
    f.controller->answer = [](int, const std::string&) { return std::nullopt; };
    const std::size_t boxes = f.ui.messages.size();
    f.Type("EQ");
    EXPECT_EQ(f.ui.messages.size(), boxes + 1);
    EXPECT_EQ(t.m_transcript, DeviceLine(1, "EQ", CommStatus::Text(CommStatus::Timeout)));
}

TEST(CommandInterpreterTest, DeviceCommandMenu)
{
    int commands = 0;
    for (const auto& menu : DeviceCommandMenu::SubMenus())
        commands += int(menu.commands.size());
    // 95 commands over 9 sub-menus; Find looks up a menu id, FindByCode a command code.
    EXPECT_EQ(commands, 95);
    EXPECT_EQ(DeviceCommandMenu::SubMenus().size(), 9u);
    EXPECT_EQ(DeviceCommandMenu::Find(18905)->code, std::string("DU"));
    EXPECT_EQ(DeviceCommandMenu::Label(*DeviceCommandMenu::Find(18101)), "EQ - Status Bitmap");

    TerminalFixture f;
    f.OpenPort();
    f.controller->answer = [](int, const std::string& text) { return text; };
    auto& t = f.Terminal();
    const int pv = DeviceCommandMenu::FindByCode("PV")->id;
    const int fl = DeviceCommandMenu::FindByCode("FL")->id;
    // PV is put on the command line with a trailing space and FL without one, and neither is sent;
    // EQ is sent at once.
    EXPECT_EQ(t.OnDeviceCommand(pv), CommandInterpreter::Change::Nothing);
    EXPECT_EQ(t.m_command, "PV ");
    EXPECT_EQ(t.OnDeviceCommand(fl), CommandInterpreter::Change::Nothing);
    EXPECT_EQ(t.m_command, "FL");
    EXPECT_EQ(t.OnDeviceCommand(18101), CommandInterpreter::Change::Executed); // EQ, sent at once
    EXPECT_EQ(f.Sent(), std::vector<std::string>{"EQ"});
}

TEST(WaitForFlagsTest, TableAndBits)
{
    struct Case {
        const char* name;
        int position, mask;
    } cases[] = {{"au", 0, 1}, {"PW", 0, 8}, {"I3", 4, 1}, {"JQ", 14, 8}, {"CD", 15, 2}, {"PP", 15, 8}};
    for (const auto& c : cases) {
        // Find ignores case and needs the full two-letter name: "A" finds nothing.
        auto flag = WaitForFlags::Find(c.name);
        ASSERT_TRUE(flag) << c.name;
        EXPECT_EQ(flag->position, c.position) << c.name;
        EXPECT_EQ(flag->mask, c.mask) << c.name;
    }
    EXPECT_FALSE(WaitForFlags::Find("XX"));
    EXPECT_FALSE(WaitForFlags::Find("A"));

    const auto au = *WaitForFlags::Find("AU");
    EXPECT_TRUE(WaitForFlags::IsSet(au, "EQ 1000"));
    EXPECT_FALSE(WaitForFlags::IsSet(au, "EQ 0000"));
    // PP reads position 15, past the end of this short answer, and counts as not set rather than
    // failing.
    EXPECT_FALSE(WaitForFlags::IsSet(*WaitForFlags::Find("PP"), "EQ 0")); // beyond the answer
}

} // namespace velquist::test
