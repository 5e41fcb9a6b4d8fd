/*
 * Tests ParameterTransfer against the fake controller in TransferFixture, which records every
 * command it receives together with the address it went to. Reads send PV for values and XV for
 * levels and store the replies in the document. Dumps send PC for values and XC for levels, then
 * end with LO. Failures are staged by replacing controller->answer with a lambda that drops or
 * alters replies, and by scripting ui.answers for the Abort/Retry/Ignore prompt. The checks cover
 * the commands sent, the document's values, user messages, log entries, progress and the Outcome.
 */
#include "transfer/ParameterTransfer.h"

#include "model/CDirectory.h"
#include "model/CParam.h"
#include "transfer/DeviceConnection.h"

#include "TransferFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace velquist;

namespace {

// A linear search by display name that returns nullptr when nothing matches, so callers assert on
// the result before using it.
CDirectory* directory(CTarn3Doc& doc, const std::string& displayName)
{
    for (const auto& d : doc.Directories())
        if (d->DisplayName() == displayName)
            return d.get();
    return nullptr;
}

// rfind(prefix, 0) == 0 is a starts-with test, and the address stays paired with each matching
// command.
std::vector<std::pair<int, std::string>> commandsStartingWith(const test::FakeController& c, const std::string& prefix)
{
    std::vector<std::pair<int, std::string>> out;
    for (const auto& cmd : c.commands)
        if (cmd.second.rfind(prefix, 0) == 0)
            out.push_back(cmd);
    return out;
}

} // namespace

TEST(ParameterTransfer, ReadsAMeterSectionOfArm2)
{
    test::TransferFixture f;
    // Arm index 1 (arm 2) gets address 12. The fake keys this value by address and code, as "12 M2
    // 201".
    f.doc->SetArmAddress(1, 12);
    f.values["12 M2 201"] = "4321";
    f.levels["M2 201"] = "2";
    DeviceConnection(*f.doc, f.ports).Identify(true);
    // Clearing the log here makes front() the first command of the read itself.
    f.controller->commands.clear();

    CDirectory* meter2 = directory(*f.doc, "Meter 2");
    ASSERT_NE(meter2, nullptr);
    test::RecordingProgress progress;
    ParameterTransfer t(*f.doc, f.ports, f.log);
    // Instance 1 selects arm 2, so the value lands at index 1 + 1*6 = 7: the meter's offset plus
    // six per arm.
    ASSERT_TRUE(t.ReadSection(*meter2, *meter2->SectionForCode(201), 1, &progress));

    CParam* p = meter2->FindParam(201);
    EXPECT_EQ(p->Value(1 + 1 * 6), "4321") << "meter 2 of arm 2";
    EXPECT_EQ(p->Value(1), "") << "arm 1 untouched";
    EXPECT_EQ(f.controller->commands.front(), (std::pair<int, std::string>{12, "PV M2 201"}));
    // Reading any instance other than the first sends no XV, so no level is asked for arm 2.
    EXPECT_TRUE(commandsStartingWith(*f.controller, "XV").empty()) << "levels are read with the first instance only";
    EXPECT_EQ(progress.pos, 1);
    EXPECT_EQ(progress.texts.back(),
              "Reading Arm 2 Meter 2 200-Flow Control Directory...\n    PV M2 201\n    PV M2 201 4321");
}

TEST(ParameterTransfer, ReadAllStoresValuesLevelsAndLogsRefusedCodes)
{
    test::TransferFixture f;
    f.values["CF 001"] = "2";
    f.values["SY 602"] = "5";
    f.levels["SY 602"] = "2";
    f.values["01 002"] = "Premium";
    // Arm index 3 (arm 4) gets address 0, which makes the read skip it.
    f.doc->SetArmAddress(3, 0);
    test::RecordingProgress progress;
    ParameterTransfer t(*f.doc, f.ports, f.log);
    ASSERT_EQ(t.ReadAllCommand(progress), ParameterTransfer::Outcome::Complete);

    EXPECT_EQ(f.doc->FindParam(CDirectory::Config, 1)->Value(0), "2");
    const CParam* alarm = f.doc->FindParam(CDirectory::System, 602);
    EXPECT_EQ(alarm->Value(0), "5");
    // The level reply is one above the stored index, so a reply of "2" stores 1.
    EXPECT_EQ(alarm->securityLevel, 1) << "reply 2 is level index 1";
    EXPECT_EQ(f.doc->FindParam(CDirectory::Recipe, 2)->Value(0), "Premium");
    // The fake has no value for CF 002, so the controller refuses it and the code stays empty.
    EXPECT_EQ(f.doc->FindParam(CDirectory::Config, 2)->Value(0), "") << "refused: left empty";

    ASSERT_FALSE(f.log.Entries().empty());
    // The log entry names the code, pads its text, and keeps a pointer to the parameter so the
    // entry can lead back to it.
    EXPECT_EQ(f.log.Entries()[0].text, "Unable to read Config 002 Code 2  : Program Code Not Used");
    EXPECT_EQ(f.log.Entries()[0].param, f.doc->FindParam(CDirectory::Config, 2));
    bool meterLine = false;
    for (const auto& e : f.log.Entries())
        meterLine |= e.text == "Unable to read Arm 1 Meter 1 201 Code 201 : Program Code Not Used";
    EXPECT_TRUE(meterLine);

    for (const auto& [address, text] : f.controller->commands)
        EXPECT_NE(address, 0) << text << ": arm 4 has no address and is skipped";
    // The bar's final position equals ParameterCount, even though arm 4's directories sent
    // nothing.
    EXPECT_EQ(progress.pos, f.doc->ParameterCount()) << "skipped directories still advance the bar";
    EXPECT_EQ(progress.caption, "Reading Tarnvale III ...");
    EXPECT_EQ(progress.texts.front(), "Reading data to SITE.T3X");
    EXPECT_EQ(progress.texts.back(), "Transfer Complete!");
    EXPECT_EQ(f.ui.beeps, 1);
    EXPECT_TRUE(f.doc->IsModified());
    // The recipes come last, each recipe by its own code; levels with the first one only.
    EXPECT_EQ(f.controller->commands.back().second, "PV 50 019");
    EXPECT_EQ(commandsStartingWith(*f.controller, "XV 01").size(), 3u);
    // The second recipe sends no XV at all, which shows that levels were asked only with the first
    // recipe.
    EXPECT_EQ(commandsStartingWith(*f.controller, "XV 02").size(), 0u);
}

TEST(ParameterTransfer, ProgramsValuesAndLevelsButNeverFixedLevels)
{
    test::TransferFixture f;
    f.doc->SetParamText(CDirectory::System, 156, 0, "3");
    f.doc->FindParam(CDirectory::System, 156)->securityLevel = 3;
    f.doc->SetParamText(CDirectory::System, 602, 0, "5");
    f.doc->FindParam(CDirectory::System, 602)->securityLevel = 4;
    f.doc->SetParamText(CDirectory::Config, 1, 0, "1");
    test::RecordingProgress progress;
    ParameterTransfer t(*f.doc, f.ports, f.log);
    ASSERT_EQ(t.DumpAllCommand(progress), ParameterTransfer::Outcome::Complete);

    std::vector<std::string> sent;
    for (const auto& c : f.controller->commands)
        if (c.second.rfind("PC", 0) == 0 || c.second.rfind("XC", 0) == 0)
            sent.push_back(c.second);
    // Values are zero-padded to three digits: "3" goes out as "003" and "5" as "005". The level is
    // sent one above the stored index, so level 4 goes out as "5". Code 156's level 3 is never
    // sent.
    EXPECT_EQ(sent,
              (std::vector<std::string>{"PC SY 111 0", "PC CF 001 1", "PC SY 156 003", "PC SY 602 005", "XC SY 602 5"}))
        << "only values that are set; the level of 156 is the controller's";
    EXPECT_EQ(f.controller->Texts().back(), "LO");
    EXPECT_EQ(progress.caption, "Writing data in SITE.T3X to Tarnvale III");
    // A completed dump leaves the document unmodified, because it now matches the controller.
    EXPECT_FALSE(f.doc->IsModified());
}

TEST(ParameterTransfer, DumpRefusedWhenTheProgrammingTestFails)
{
    test::TransferFixture f;
    // locked makes the fake fail the programming test, so each dump stops before any PC is sent.
    f.locked = true;
    f.doc->SetParamText(CDirectory::Config, 1, 0, "1");
    CDirectory* config = f.doc->FirstDirectory(CDirectory::Config);
    test::RecordingProgress progress;
    ParameterTransfer t(*f.doc, f.ports, f.log);
    // This selection names a whole directory, with no section and instance -1.
    EXPECT_EQ(t.DumpSelection({config, nullptr, -1}, progress), ParameterTransfer::Outcome::Failed);
    EXPECT_EQ(f.ui.messages, (std::vector<std::string>{"Cannot program Tarnvale III - Must be in Program Mode"}));
    EXPECT_EQ(commandsStartingWith(*f.controller, "PC CF").size(), 0u) << "nothing sent";
    EXPECT_EQ(t.DumpAllCommand(progress), ParameterTransfer::Outcome::Failed);
}

TEST(ParameterTransfer, SelectionRules)
{
    test::TransferFixture f;
    ParameterTransfer t(*f.doc, f.ports, f.log);
    test::RecordingProgress progress;
    // An empty selection ends with Nothing, before any command is sent.
    EXPECT_EQ(t.ReadSelection({}, progress), ParameterTransfer::Outcome::Nothing);

    // Arm index 2 (arm 3) gets address 0, so selecting arm 3 is refused with a message and no
    // command goes out.
    f.doc->SetArmAddress(2, 0);
    CDirectory* arm3 = directory(*f.doc, "Arm 3");
    EXPECT_EQ(t.ReadSelection({arm3, nullptr, 2}, progress), ParameterTransfer::Outcome::Refused);
    EXPECT_EQ(f.ui.messages.back(), "Cannot perform requested operation - arm address is 0.\nSet arm 3 address to a "
                                    "valid entry (1-99) via 'Options|Options for this Tarnvale III'");
    EXPECT_TRUE(f.controller->commands.empty());

    // An arm goes with its meters and products.
    CDirectory* arm2 = directory(*f.doc, "Arm 2");
    // Selecting arm 2 reads its own directory plus all six meters and six products. All of these
    // go to address 2, except PV SY 111, which is left out of the check.
    ASSERT_EQ(t.ReadSelection({arm2, nullptr, 1}, progress), ParameterTransfer::Outcome::Complete);
    std::set<std::string> codes;
    for (const auto& [address, text] : f.controller->commands)
        if (text.rfind("PV", 0) == 0 && text != "PV SY 111") {
            EXPECT_EQ(address, 2);
            codes.insert(text.substr(3, 2));
        }
    EXPECT_EQ(codes,
              (std::set<std::string>{"AR", "M1", "M2", "M3", "M4", "M5", "M6", "P1", "P2", "P3", "P4", "P5", "P6"}));

    // With every reply dropped, the read fails and the user is told that the controller is not
    // responding.
    f.controller->answer = [](int, const std::string&) { return std::nullopt; };
    EXPECT_EQ(t.ReadSelection({arm2, nullptr, 1}, progress), ParameterTransfer::Outcome::Failed);
    EXPECT_EQ(f.ui.messages.back(), "Tarnvale III not responding");
}

TEST(ParameterTransfer, CommunicationFailuresAskAbortRetryIgnore)
{
    test::TransferFixture f;
    f.values["CF 001"] = "3";
    DeviceConnection(*f.doc, f.ports).Identify(true);
    CDirectory* config = f.doc->FirstDirectory(CDirectory::Config);
    CSubdirectory* section = config->Section(0);
    ParameterTransfer t(*f.doc, f.ports, f.log);

    // The first answer to PV CF 001 is lost; Retry asks again and gets it.
    int lost = 1;
    // lost counts down from 1, so only the first PV CF 001 times out; the retried request gets the
    // real reply.
    f.controller->answer = [&](int a, const std::string& text) -> std::optional<std::string> {
        if (text == "PV CF 001" && lost-- > 0)
            return std::nullopt;
        return f.Answer(a, text);
    };
    f.ui.answers = {MsgResult::Retry};
    ASSERT_TRUE(t.ReadSection(*config, *section, 0, nullptr));
    EXPECT_EQ(config->FindParam(1)->Value(0), "3");
    // The error message names the port, here COM1.
    EXPECT_EQ(f.ui.messages.front(), "Error on COM1: - Timeout waiting for response");

    // Ignore keeps the value the document held and goes on; Abort fails the section.
    f.controller->answer = [&](int a, const std::string& text) -> std::optional<std::string> {
        if (text == "PV CF 002")
            return std::nullopt;
        return f.Answer(a, text);
    };
    config->FindParam(2)->SetValue(0, "7");
    f.ui.answers = {MsgResult::Ignore};
    ASSERT_TRUE(t.ReadSection(*config, *section, 0, nullptr));
    // Ignore leaves the value the document already held ("7") and adds the code to IgnoredCodes.
    EXPECT_EQ(config->FindParam(2)->Value(0), "7");
    EXPECT_EQ(t.IgnoredCodes(), (std::vector<std::string>{"Config 002"}));
    EXPECT_TRUE(std::any_of(f.log.Entries().begin(), f.log.Entries().end(), [](const auto& e) {
        return e.text == "Unable to read Config 002 Code 2  : Timeout waiting for response";
    })) << "the ignored code is named in the log";
    f.ui.answers = {MsgResult::Abort};
    // CF 002 still times out; answering Abort makes ReadSection return false.
    EXPECT_FALSE(t.ReadSection(*config, *section, 0, nullptr));

    // Cancel in the progress window (here while the first code's level is asked) stops at the
    // next code.
    f.controller->answer = [&](int a, const std::string& text) { return f.Answer(a, text); };
    test::RecordingProgress progress;
    progress.cancelAfterPumps = 2;
    const auto sent = f.controller->Texts().size();
    EXPECT_FALSE(t.ReadSection(*config, *section, 0, &progress));
    // The count starts from the sent baseline: one pump per request means the cancel set on the
    // second pump (the first code's level) lets only the next code's value go out.
    EXPECT_EQ(f.controller->Texts().size() - sent, 3u) << "the first code's value and level, the second's value";
}

TEST(ParameterTransfer, IgnoredCodesAreNamedAndTheReadIsNotComplete)
{
    test::TransferFixture f;
    f.values["SY 101"] = "NEW";
    f.values["SY 602"] = "5";
    f.doc->SetParamText(CDirectory::System, 101, 0, "SITE 7");
    f.controller->answer = [&](int a, const std::string& text) -> std::optional<std::string> {
        // Two codes time out, and the two scripted Ignore answers carry the read past both.
        if (text == "PV SY 101" || text == "PV CF 002")
            return std::nullopt;
        return f.Answer(a, text);
    };
    f.ui.answers = {MsgResult::Ignore, MsgResult::Ignore};
    test::RecordingProgress progress;
    ParameterTransfer t(*f.doc, f.ports, f.log);
    // Ignored codes make the outcome Failed, even though the walk reached the end.
    EXPECT_EQ(t.ReadAllCommand(progress), TransferOutcome::Failed);
    EXPECT_TRUE(t.WalkedToTheEnd());
    EXPECT_EQ(f.doc->FindParam(CDirectory::System, 101)->Value(0), "SITE 7") << "what the document held";
    EXPECT_EQ(f.doc->FindParam(CDirectory::System, 602)->Value(0), "5") << "the rest is read";
    EXPECT_EQ(f.ui.messages.back(), "2 codes could not be read: Config 002, System 101");
    EXPECT_NE(progress.texts.back(), "Transfer Complete!");
    // No beep and no "Transfer Complete!" is shown when codes were ignored.
    EXPECT_EQ(f.ui.beeps, 0);
}

// The reply to a command that timed out arrives during the next command: it is skipped, and
// the next code gets its own value.
TEST(ParameterTransfer, ALateReplyIsNeverTakenForTheNextCode)
{
    test::TransferFixture f;
    f.values["CF 001"] = "1";
    f.values["CF 002"] = "2";
    f.values["CF 003"] = "3";
    DeviceConnection(*f.doc, f.ports).Identify(true);
    CDirectory* config = f.doc->FirstDirectory(CDirectory::Config);
    ParameterTransfer t(*f.doc, f.ports, f.log);
    // The same transfer object runs once with Retry and once with Ignore.
    for (MsgResult answer : {MsgResult::Retry, MsgResult::Ignore}) {
        SCOPED_TRACE(answer == MsgResult::Retry ? "retry" : "ignore");
        // Codes 1 to 3 are reset to "old" each round, so an ignored code still shows its untouched
        // value.
        for (int code : {1, 2, 3})
            config->FindParam(code)->SetValue(0, "old");
        bool once = true;
        f.controller->answer = [&](int a, const std::string& text) {
            if (text == "PV CF 002" && once) {
                once = false;
                // From the first PV CF 002 on, the fake holds back one reply and delivers it late,
                // during the next command.
                f.controller->lateReplies = 1;
            }
            return f.Answer(a, text);
        };
        f.ui.answers = {answer};
        ASSERT_TRUE(t.ReadSection(*config, *config->Section(0), 0, nullptr));
        EXPECT_EQ(config->FindParam(1)->Value(0), "1");
        // After Retry, code 2 gets its own "2". After Ignore, it keeps "old", and code 3 still
        // gets "3" instead of the late "2".
        EXPECT_EQ(config->FindParam(2)->Value(0), answer == MsgResult::Retry ? "2" : "old");
        EXPECT_EQ(config->FindParam(3)->Value(0), "3");
    }
}

TEST(ParameterTransfer, DirectoriesWithoutDefinitionsAreNamed)
{
    test::TransferFixture f;
    f.values["SY 602"] = "5";
    const auto before = f.doc->Directories().size();
    // A document whose Meter definitions could not be had has no meter directories.
    std::filesystem::remove(CDirectory::DefinitionFile(f.dir.path(), "Meter"));
    // The new document is built after the Meter definitions are removed, which is why it has fewer
    // directories than before.
    auto doc = f.NewDocument();
    ASSERT_LT(doc->Directories().size(), before);
    doc->SetPort(1);
    doc->SetProtocol(CTarn3Doc::Terminal);
    test::RecordingProgress progress;
    ParameterTransfer t(*doc, f.ports, f.log);
    EXPECT_EQ(t.ReadAllCommand(progress), TransferOutcome::Failed);
    // The directory without definitions is named, and the outcome is Failed, even though System
    // values were read and the walk finished.
    EXPECT_EQ(t.MissingDirectories(), (std::vector<std::string>{"Meter"}));
    EXPECT_EQ(f.ui.messages.back(), "No definitions for Meter: their values were not read");
    EXPECT_EQ(doc->FindParam(CDirectory::System, 602)->Value(0), "5");
    EXPECT_TRUE(t.WalkedToTheEnd());
}

TEST(ParameterTransfer, DumpEndsProgrammingAndSaysWhenItCannot)
{
    test::TransferFixture f;
    f.doc->SetParamText(CDirectory::System, 602, 0, "5");
    test::RecordingProgress progress;
    {
        ParameterTransfer t(*f.doc, f.ports, f.log);
        ASSERT_EQ(t.DumpAllCommand(progress), TransferOutcome::Complete);
        // The bar counts every code, including those whose empty value sent nothing.
        EXPECT_EQ(progress.pos, f.doc->ParameterCount()) << "codes without a value count too";
        EXPECT_FALSE(t.ProgramModeMayRemain());
    }

    // "LO" refused: the dump itself succeeded, the log says programming may not have ended.
    f.controller->answer = [&](int a, const std::string& text) -> std::optional<std::string> {
        // Only LO is answered "NO11", which the log shows as "Operation Out of Sequence"; every
        // other command gets the normal answer.
        return text == "LO" ? std::optional<std::string>("NO11") : f.Answer(a, text);
    };
    {
        ParameterTransfer t(*f.doc, f.ports, f.log);
        EXPECT_EQ(t.DumpAllCommand(progress), TransferOutcome::Complete);
        EXPECT_TRUE(t.ProgramModeMayRemain());
        ASSERT_FALSE(f.log.Entries().empty());
        EXPECT_EQ(f.log.Entries().back().text, "Unable to end program mode : Operation Out of Sequence");
    }

    // A dump that fails half-way ends the programming too.
    f.controller->commands.clear();
    f.controller->answer = [&](int a, const std::string& text) -> std::optional<std::string> {
        // Every PC for SY 602 times out. The scripted Abort then fails the dump, yet LO is still
        // the last command sent.
        if (text.rfind("PC SY 602", 0) == 0)
            return std::nullopt;
        return f.Answer(a, text);
    };
    f.ui.answers = {MsgResult::Abort};
    ParameterTransfer t(*f.doc, f.ports, f.log);
    EXPECT_EQ(t.DumpAllCommand(progress), TransferOutcome::Failed);
    EXPECT_EQ(f.controller->Texts().back(), "LO");

    // Cancelled: no message, the outcome says so.
    f.controller->answer = [&](int a, const std::string& text) { return f.Answer(a, text); };
    test::RecordingProgress cancelling;
    // A cancel on the third pump gives Cancelled without adding a message, and LO still closes the
    // session.
    cancelling.cancelAfterPumps = 3;
    const auto messages = f.ui.messages.size();
    EXPECT_EQ(t.DumpAllCommand(cancelling), TransferOutcome::Cancelled);
    EXPECT_EQ(f.ui.messages.size(), messages);
    EXPECT_EQ(f.controller->Texts().back(), "LO");
}
