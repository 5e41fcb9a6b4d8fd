/*
 * Drives the terminal's macro player through a TerminalFixture. Macro files are written into a
 * temporary directory and started with PLAY or with typed commands. Each test then checks the
 * transcript, status texts, progress captions and texts, commands sent to a fake controller, and
 * UI messages. Lines() turns the raw transcript into lines that compare easily. The tests cover
 * GOTO and labels, nesting and its indent, cancelling, DELAY, WAITFOR polling, .MAC lookup,
 * skipped and local commands, and the CMacro loader's states.
 */
#include "terminal/CMacro.h"

#include "TerminalFixture.h"

#include <gtest/gtest.h>

namespace velquist::test {

namespace {

// The transcript without the blanks that pad the command column.
std::vector<std::string> Lines(const std::string& transcript)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < transcript.size()) {
        const std::size_t end = transcript.find("\r\n", at);
        std::string line = transcript.substr(at, end - at);
        // Drops trailing blanks. A line of blanks only becomes empty, because find_last_not_of
        // gives npos and npos + 1 wraps to 0.
        line.erase(line.find_last_not_of(' ') + 1);
        // Collapse the padding between the command and its answer.
        const std::size_t gap = line.find("   ");
        if (gap != std::string::npos)
            line.erase(gap, line.find_first_not_of(' ', gap) - gap - 1);
        lines.push_back(line);
        // Steps past the CR LF pair to the start of the next line.
        at = end + 2;
    }
    return lines;
}

} // namespace

TEST(MacroTest, GotoJumpsToTheLabelCaseSensitively)
{
    TerminalFixture f;
    // Echoes a, jumps to B, echoes b, jumps back to A, echoes c and jumps to END. The echoes
    // therefore come out as a, b, c, not in file order.
    f.Write("jump.mac", "ECHO a\r\nGOTO B\r\nA:\r\nECHO c\r\nGOTO END\r\nB:\r\nECHO b\r\nGOTO A\r\nEND:\r\n");
    // Uses bare LF endings, and its label is lower case while the GOTO names LOOP.
    f.Write("lower.mac", "ECHO a\nGOTO LOOP\nECHO not reached\nloop:\nECHO not reached\n");
    f.Write("outer.mac", "PLAY " + (f.dir / "lower.mac").string() + "\nECHO resumed\n");

    // "END:" is reached by a GOTO, so it is not sent; the macro then ends at its end of file.
    f.Run("PLAY " + (f.dir / "jump.mac").string());
    EXPECT_EQ(Lines(f.Terminal().m_transcript),
              (std::vector<std::string>{"PLAY " + (f.dir / "jump.mac").string(), "a", "b", "c"}));
    EXPECT_EQ(f.ui.statusTexts.back(), "Macro complete");
    EXPECT_EQ(f.Terminal().Failures(), 0);

    // A label in another case is not found: that macro ends silently, its caller goes on.
    f.Type("CLS");
    f.Run("PLAY " + (f.dir / "outer.mac").string());
    EXPECT_EQ(Lines(f.Terminal().m_transcript),
              (std::vector<std::string>{"PLAY " + (f.dir / "outer.mac").string(),
                                        "PLAY " + (f.dir / "lower.mac").string(), "  a", "resumed"}));
    // The missing label counts as one failure, although no message box is shown.
    EXPECT_EQ(f.Terminal().Failures(), 1);
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(MacroTest, NestedMacrosIndentAndResume)
{
    TerminalFixture f;
    f.OpenPort();
    // Every command is answered with its own text plus " 0".
    f.controller->answer = [](int, const std::string& text) { return text + " 0"; };
    const auto inner = f.Write("INNER.MAC", "ECHO two\nGP\n");
    // Names the inner macro without an extension; the file written as INNER.MAC is found by adding
    // .MAC.
    f.Write("outer.mac", "ECHO one\nPLAY " + (f.dir / "INNER").string() + "\nECHO three\n");
    f.Run("PLAY " + (f.dir / "outer.mac").string());
    EXPECT_EQ(Lines(f.Terminal().m_transcript),
              (std::vector<std::string>{"PLAY " + (f.dir / "outer.mac").string(), "one",
                                        "PLAY " + (f.dir / "INNER").string(), "  two", "  01GP GP 0", "three"}));
    EXPECT_EQ(f.session.MacroDepth(), 0);
    EXPECT_FALSE(f.Terminal().MacroRunning());
    EXPECT_EQ(f.captions.front(), "Executing macro....");
    // Shows one "Running macro..." for each PLAY and a single "Macro complete" when the outer
    // macro ends.
    EXPECT_EQ(f.ui.statusTexts, (std::vector<std::string>{"Running macro...", "Running macro...", "Macro complete"}));
    EXPECT_EQ(f.session.MacroProgress(), nullptr);
}

TEST(MacroTest, CancelInANestedMacroEndsThemAll)
{
    TerminalFixture f;
    f.Write("inner.mac", "DELAY 100\nECHO inner after\n");
    f.Write("outer.mac", "PLAY " + (f.dir / "inner.mac").string() + "\nECHO outer after\n");
    // The fixture cancels after five progress pumps, which falls inside the inner DELAY.
    f.cancelAfterPumps = 5;
    f.Run("PLAY " + (f.dir / "outer.mac").string());
    const auto lines = Lines(f.Terminal().m_transcript);
    // The DELAY line is the last one: neither "inner after" nor "outer after" was echoed, so the
    // cancel ended both levels.
    EXPECT_EQ(lines.back(), "  DELAY 100 Delaying 100 secs");
    EXPECT_FALSE(f.Terminal().MacroRunning());
    EXPECT_TRUE(f.Terminal().Aborted());
    EXPECT_EQ(f.session.MacroDepth(), 0);
    EXPECT_EQ(f.ui.statusTexts.back(), "Macro aborted by user");
    EXPECT_LT(f.clock, 1100); // the delay did not run out

    // The indent is back for what comes next.
    f.Type("ECHO X");
    EXPECT_EQ(Lines(f.Terminal().m_transcript).back(), "X");
}

TEST(MacroTest, DelayWaitsWholeSeconds)
{
    TerminalFixture f;
    f.Type("DELAY 3");
    EXPECT_EQ(Lines(f.Terminal().m_transcript).back(), "DELAY 3 Delaying 3 secs");
    EXPECT_EQ(f.captions.back(), "Executing delay....");
    // The progress text is set for the delay and cleared to empty when it ends.
    EXPECT_EQ(f.texts, (std::vector<std::string>{"Delaying 3 secs", ""}));
    EXPECT_GE(f.clock, 1004);
    EXPECT_EQ(f.ui.statusTexts.back(), "Macro complete"); // a typed DELAY ends as a macro does
}

TEST(MacroTest, WaitForPollsTheStatusBitmap)
{
    TerminalFixture f;
    f.OpenPort();
    int polls = 0;
    // AU (bit 1 of the bitmap's first character) is set for two polls, then clear.
    f.controller->answer = [&](int, const std::string& text) -> std::optional<std::string> {
        if (text != "EQ")
            return "NO00";
        return ++polls <= 2 ? "EQ 1000" : "EQ 0000";
    };
    // A leading ! waits for the flag to clear, as the "to Clear" text in the next test shows. The
    // lower-case au is accepted, and the words after it become the progress text.
    f.Type("WAITFOR ! au Truck at the gantry");
    // Two polls still see AU set; the third sees it clear and ends the wait.
    EXPECT_EQ(f.Sent(), (std::vector<std::string>{"EQ", "EQ", "EQ"}));
    EXPECT_EQ(f.ui.beeps, 1);
    EXPECT_EQ(f.captions.back(), "Waiting for status change");
    EXPECT_EQ(f.texts, (std::vector<std::string>{"Truck at the gantry", ""}));
    // The polls add nothing to the transcript; only the typed command is there.
    EXPECT_EQ(Lines(f.Terminal().m_transcript), std::vector<std::string>{"WAITFOR ! au Truck at the gantry"});
}

TEST(MacroTest, WaitForMessagesAndUnknownFlags)
{
    TerminalFixture f;
    f.OpenPort();
    f.controller->answer = [](int, const std::string&) { return std::string("EQ 0000"); };
    f.Type("WAITFOR !FL");
    EXPECT_EQ(f.texts.front(), "Waiting for FL flag to Clear");
    f.texts.clear();
    f.controller->answer = [](int, const std::string&) { return std::string("EQ 2000"); };
    f.Type("WAITFOR FL");
    // Without ! the text has no "to Clear" part and keeps a trailing blank.
    EXPECT_EQ(f.texts.front(), "Waiting for FL flag ");
    EXPECT_EQ(f.ui.beeps, 0);

    f.Write("bad.mac", "WAITFOR ZZ\nECHO next\n");
    // An unknown flag gives a message box, but the macro still goes on to its next line.
    f.Run("PLAY " + (f.dir / "bad.mac").string());
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"Unknown flag specified in WAITFOR command"});
    EXPECT_EQ(Lines(f.Terminal().m_transcript).back(), "next");
}

TEST(MacroTest, MacFileLookUp)
{
    TerminalFixture f;
    f.Write("SETUP.MAC", "ECHO found\n");
    // A name that contains a dot gets no .MAC added, so this file must not be found through
    // "plain.txt".
    f.Write("plain.txt.MAC", "ECHO wrong\n");
    f.Run("PLAY " + (f.dir / "SETUP").string());
    EXPECT_EQ(Lines(f.Terminal().m_transcript).back(), "found");
    // The command line upper-cases what is typed first: a name in another case is found too.
    f.Run("PLAY " + (f.dir / "SEtup").string());
    EXPECT_EQ(Lines(f.Terminal().m_transcript).back(), "found");

    const std::string dotted = (f.dir / "plain.txt").string();
    f.Run("PLAY " + dotted);
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"Error executing " + dotted + "... File not found"});
    // The failed PLAY leaves only its own command line in the transcript.
    EXPECT_EQ(Lines(f.Terminal().m_transcript).back(), "PLAY " + dotted);
    EXPECT_FALSE(f.Terminal().MacroRunning());
}

TEST(MacroTest, SkippedLinesShellAndLog)
{
    TerminalFixture f;
    f.OpenPort();
    f.controller->answer = [](int, const std::string& text) { return text; };
    const std::string log = (f.dir / "m.log").string();
    f.Write("lines.mac",
            "IF X = 1\nLET X = 2\nENDIF\nLE 1\nLOG " + log + "\nSHELL touch 'a b' %x\nLOG\nLOG\nECHO gone\n");
    f.Run("PLAY " + (f.dir / "lines.mac").string());
    EXPECT_EQ(f.Sent(), std::vector<std::string>{"LE 1"});
    // The SHELL text reaches the UI as written, quotes and % included.
    EXPECT_EQ(f.ui.commands, std::vector<std::string>{"touch 'a b' %x"});
    const std::string text = f.Read("m.log");
    EXPECT_NE(text.find("\r\nSHELL touch 'a b' %x\r\n"), std::string::npos);
    // The second LOG (no log open, no name) ends the macro.
    EXPECT_EQ(Lines(f.Terminal().m_transcript).back(), "01LE 1 LE 1");
    // Ending the macro at the bare LOG counts as one failure.
    EXPECT_EQ(f.Terminal().Failures(), 1);
}

TEST(MacroTest, GotoLoopsOverSkippedLinesGiveWay)
{
    TerminalFixture f;
    f.Write("spin.mac", "A:\nIF 1\nGOTO A\n");
    // The loop never reaches an end of file. The cancel after three pumps can only stop it because
    // skipped lines and GOTOs pump the progress.
    f.cancelAfterPumps = 3;
    f.Run("PLAY " + (f.dir / "spin.mac").string());
    EXPECT_FALSE(f.Terminal().MacroRunning());
    EXPECT_EQ(f.ui.statusTexts.back(), "Macro aborted by user");
}

TEST(MacroTest, LoaderStatesAndErrors)
{
    TerminalFixture f;
    // CR LF and bare LF both end a line. An empty line in between is kept, and a last line without
    // an ending still counts.
    EXPECT_EQ(CMacro::SplitLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    // Empty input gives no lines at all, not one empty line.
    EXPECT_EQ(CMacro::SplitLines(""), std::vector<std::string>{});

    // An empty path gives the NoFile state rather than an error text.
    CMacro none("", nullptr, f.session, f.ui);
    EXPECT_EQ(none.State(), CMacro::NoFile);
    CMacro missing(f.dir / "nothing", nullptr, f.session, f.ui);
    EXPECT_EQ(missing.GetErrorText(), "File not found");

    CMacro lines(std::vector<std::string>{"EQ"}, f.session, f.ui);
    EXPECT_EQ(lines.State(), CMacro::Running);
    EXPECT_EQ(lines.GetNextLine(), "EQ");
    // Past the last line, GetNextLine returns an empty text and the state moves to Ended with the
    // end-of-file text.
    EXPECT_EQ(lines.GetNextLine(), "");
    EXPECT_EQ(lines.State(), CMacro::Ended);
    EXPECT_EQ(lines.GetErrorText(), "End of file");
    EXPECT_STREQ(CMacro::ErrorText(7), "Label not defined");
}

} // namespace velquist::test
