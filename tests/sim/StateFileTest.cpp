/*
 * Checks that StateFile carries each controller's stored values and levels across a save and a
 * later load into a freshly built Line, and that it matches file entries to controllers by the
 * address of their first arm. Each test builds the same two-controller line, sets and reads values
 * through text commands, and compares the replies. Loading a malformed file must fail with a
 * message that names the file. A save that cannot write its temporary file must leave the old file
 * and the changed flag alone.
 */
#include "Line.h"
#include "StateFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace velquist::sim;

namespace {

// Two controllers: arms at 1..3 and at 10, 11.
void Build(Line& line)
{
    // AddController fills error only when it refuses, so the text is streamed into the assertion
    // message to show why.
    std::string error;
    ASSERT_TRUE(line.AddController(ControllerSettings{{1, 2, 3}}, error)) << error;
    ASSERT_TRUE(line.AddController(ControllerSettings{{10, 11}}, error)) << error;
}

// Sends a text command to whichever controller owns the address and names the arm that address
// maps to; callers pass only addresses Build created (1, 2, 3, 10, 11).
std::string Ask(Line& line, int address, const std::string& text)
{
    Controller* c = line.ControllerAt(address);
    return c->Handle(TextCommand(text, c->ArmOf(address), address));
}

// The temporary stream is closed at the end of the statement, so the whole text is on disk before
// the next line reads the file.
void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

} // namespace

TEST(StateFileTest, ValuesAndLevelsSurviveASaveAndALoad)
{
    velquist::test::TempDir dir;
    const auto path = dir / "state.json";
    {
        // The first line and its state object live only in this block, so the reload below starts
        // from nothing but the saved file.
        Line line;
        Build(line);
        StateFile state(path);
        std::string error;
        ASSERT_TRUE(state.Load(line, error)) << error; // no file yet: the defaults
        // A freshly loaded state matches the line, so nothing counts as changed until a command
        // stores a new value.
        EXPECT_FALSE(state.Changed(line));
        EXPECT_EQ(Ask(line, 1, "PC P1 101 Jet A-1"), "PC P1 101 Jet A-1");
        EXPECT_EQ(Ask(line, 2, "PC P1 101 Kerosene"), "PC P1 101 Kerosene");
        EXPECT_EQ(Ask(line, 1, "PC CF 001 3"), "PC CF 001 3");
        EXPECT_EQ(Ask(line, 1, "XC M1 102 1"), "XC M1 102 1");
        EXPECT_EQ(Ask(line, 11, "PC 07 002 Winter Blend"), "PC 07 002 Winter Blend");
        EXPECT_TRUE(state.Changed(line));
        // Save clears Changed and leaves no .tmp file behind, which the next two checks confirm.
        ASSERT_TRUE(state.Save(line, error)) << error;
        EXPECT_FALSE(state.Changed(line));
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    }
    Line line;
    Build(line);
    StateFile state(path);
    std::string error;
    ASSERT_TRUE(state.Load(line, error)) << error;
    EXPECT_FALSE(state.Changed(line));
    EXPECT_EQ(Ask(line, 1, "PV P1 101"), "PV P1 101 Jet A-1");
    EXPECT_EQ(Ask(line, 2, "PV P1 101"), "PV P1 101 Kerosene");
    // Arm 3 was never set, so it still reads its default; CF read at arm 3 returns the 3 set
    // through arm 1, because that value is shared by the controller's arms.
    EXPECT_EQ(Ask(line, 3, "PV P1 101"), "PV P1 101 Product 1");
    EXPECT_EQ(Ask(line, 3, "PV CF 001"), "PV CF 001 3");
    EXPECT_EQ(Ask(line, 1, "XV M4 102"), "XV M4 102 1");
    // The value set at address 11 reads back at address 10, the other arm of the same controller.
    EXPECT_EQ(Ask(line, 10, "PV 07 002"), "PV 07 002 Winter Blend");
    EXPECT_EQ(Ask(line, 10, "PV CF 001"), "PV CF 001 2") << "each controller keeps its own values";
    EXPECT_EQ(Ask(line, 10, "XV M4 102"), "XV M4 102 4");
}

TEST(StateFileTest, EntriesAreMatchedByTheAddressOfArmOne)
{
    velquist::test::TempDir dir;
    const auto path = dir / "state.json";
    // The first entry lists only address 2 and the third lists an address no controller has; the
    // load still succeeds, and neither entry's CF value reaches any controller.
    WriteFile(path, R"({"controllers": [
        {"addresses": [2], "values": {"CF": {"001": "5"}}},
        {"addresses": [10, 11], "values": {"CF": {"001": "4"}, "arm 2": {"P1": {"101": "Naphtha"}}},
         "levels": {"Product": {"101": 1}}},
        {"addresses": [40], "values": {"CF": {"001": "6"}}}]})");
    Line line;
    Build(line);
    StateFile state(path);
    std::string error;
    ASSERT_TRUE(state.Load(line, error)) << error;
    EXPECT_EQ(Ask(line, 1, "PV CF 001"), "PV CF 001 2") << "address 2 is not arm 1 of its controller";
    EXPECT_EQ(Ask(line, 10, "PV CF 001"), "PV CF 001 4");
    // The "arm 2" section applies only to the controller's second arm, address 11, so address 10
    // keeps its default product name.
    EXPECT_EQ(Ask(line, 11, "PV P1 101"), "PV P1 101 Naphtha");
    EXPECT_EQ(Ask(line, 10, "PV P1 101"), "PV P1 101 Regular 87");
    // The levels section of the same entry is loaded as well and shows up in this reply.
    EXPECT_EQ(Ask(line, 10, "XV P3 101"), "XV P3 101 1");
}

// Every case must fail to load, and the error text must contain the file's path.
TEST(StateFileTest, MalformedFilesAreRefusedWithAReason)
{
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"not JSON", "{\"controllers\": ["},
        {"empty", ""},
        {"no controller list", "{}"},
        {"controller list of another kind", R"({"controllers": {"1": {}}})"},
        {"controller without addresses", R"({"controllers": [{"values": {}}]})"},
        {"values of another kind", R"({"controllers": [{"addresses": [1], "values": []}]})"},
        {"unknown directory", R"({"controllers": [{"addresses": [1], "values": {"ZZ": {"001": "1"}}}]})"},
        {"per-arm directory outside an arm",
         R"({"controllers": [{"addresses": [1], "values": {"M1": {"201": "1"}}}]})"},
        {"shared directory inside an arm",
         R"({"controllers": [{"addresses": [1], "values": {"arm 1": {"CF": {"001": "1"}}}}]})"},
        {"arm 7", R"({"controllers": [{"addresses": [1], "values": {"arm 7": {"AR": {"101": "x"}}}}]})"},
        {"unknown code", R"({"controllers": [{"addresses": [1], "values": {"CF": {"999": "1"}}}]})"},
        {"value out of range", R"({"controllers": [{"addresses": [1], "values": {"CF": {"001": "9"}}}]})"},
        {"value that is no text", R"({"controllers": [{"addresses": [1], "values": {"CF": {"001": 2}}}]})"},
        {"level out of range", R"({"controllers": [{"addresses": [1], "levels": {"Config": {"001": 6}}}]})"},
        {"level of an unknown kind", R"({"controllers": [{"addresses": [1], "levels": {"Tank": {"001": 1}}}]})"},
        {"level that is no number", R"({"controllers": [{"addresses": [1], "levels": {"Config": {"001": "2"}}}]})"},
    };
    velquist::test::TempDir dir;
    // Each case overwrites the same file and builds a fresh line, so no case sees another case's
    // values.
    for (const auto& c : cases) {
        const auto path = dir / "state.json";
        WriteFile(path, c.text);
        Line line;
        Build(line);
        StateFile state(path);
        std::string error;
        EXPECT_FALSE(state.Load(line, error)) << c.what;
        EXPECT_NE(error.find(path.string()), std::string::npos) << c.what << ": " << error;
    }
}

TEST(StateFileTest, AFailedSaveKeepsTheOldFile)
{
    velquist::test::TempDir dir;
    const auto path = dir / "state.json";
    WriteFile(path, R"({"controllers": []})");
    // The temporary file cannot be made where a folder of that name stands.
    std::filesystem::create_directory(path.string() + ".tmp");
    Line line;
    Build(line);
    StateFile state(path);
    std::string error;
    ASSERT_TRUE(state.Load(line, error)) << error;
    // The reply is not checked; the command only needs to make the line differ from the loaded
    // state.
    Ask(line, 1, "PC CF 001 3");
    EXPECT_FALSE(state.Save(line, error));
    EXPECT_FALSE(error.empty());
    // Because the save failed, the line still counts as changed, and the file keeps its earlier
    // text byte for byte.
    EXPECT_TRUE(state.Changed(line));
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"controllers": []})");
}
