/*
 * Checks SimOptions::Parse on argument lists: the signature chosen by revision, display terminal
 * or explicit value, the values that stop the start, the controller and fault settings, help and
 * version, and the display options. ParseArgs adds the program name and captures both streams. An
 * empty exit lets the simulator start; a value means Parse ended with that exit code.
 */
#include "SignatureTable.h"
#include "SimOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace velquist::sim;

namespace {

struct Parsed {
    std::optional<int> exit;
    SimOptions options;
    std::string err;
};

Parsed ParseArgs(std::vector<const char*> args)
{
    // The list is taken by value, so adding the program name leaves the caller's list untouched;
    // args.data() then serves as argv.
    args.insert(args.begin(), "velquist-sim");
    Parsed p;
    std::ostringstream out, err;
    p.exit = p.options.Parse(int(args.size()), args.data(), out, err);
    p.err = err.str();
    return p;
}

} // namespace

TEST(OptionsTest, RevisionPicksItsSignature)
{
    struct Case {
        std::vector<const char*> args;
        std::uint32_t signature;
    };
    // With no options the default signature applies; --display-terminal gives its own. An explicit
    // --signature is read as hex ("1A" is 0x1A, "deadbeef" is 0xDEADBEEF) and wins over a
    // --revision given after it.
    const Case cases[] = {
        {{}, 0x34B21A75},
        {{"--revision", "10.20"}, 0xE2C3BC74},
        {{"--revision", "0"}, 0x7219241C},
        {{"--revision", "9.00"}, 0x6D995500},
        {{"--display-terminal"}, 0x2101BF67},
        {{"--display-terminal", "--revision", "10.02"}, 0x227DC101},
        {{"--signature", "deadbeef"}, 0xDEADBEEF},
        {{"--signature", "1A", "--revision", "10.20"}, 0x0000001A},
    };
    for (const auto& c : cases) {
        auto p = ParseArgs(c.args);
        ASSERT_FALSE(p.exit) << p.err;
        ASSERT_EQ(p.options.controllers().size(), 1u);
        // The message names the last argument, or nothing for the default case.
        EXPECT_EQ(p.options.controllers()[0].signature, c.signature) << (c.args.empty() ? "" : c.args.back());
    }
}

TEST(OptionsTest, BadValuesStopTheStart)
{
    // Each list must be refused: a revision without a signature, a 9-digit signature, an empty
    // item in an address list, addresses 0 and 100, and the out-of-range fault and refusal values.
    const std::vector<std::vector<const char*>> cases = {
        {"--revision", "10.27"},
        {"--revision", "ten"},
        {"--display-terminal", "--revision", "8.00"},
        {"--signature", "123456789"},
        {"--signature", "xyz"},
        {"--addresses", "1,,2"},
        {"--addresses", "0"},
        {"--controller", "7,100"},
        {"--noise", "1.5"},
        {"--delay", "-1"},
        {"--refuse-interactive", "8000"},
    };
    for (const auto& args : cases) {
        auto p = ParseArgs(args);
        // A refusal must both set a non-zero exit code and write an error message.
        EXPECT_TRUE(p.exit && *p.exit != 0) << args[0] << " " << args.back();
        EXPECT_FALSE(p.err.empty()) << args[0] << " " << args.back();
    }
}

TEST(OptionsTest, ControllersAndFaults)
{
    // --addresses fills the first controller and each --controller adds one more; the expectations
    // show --locked on the last of the three.
    auto p = ParseArgs({"--addresses", "1,2", "--controller", "7", "--controller", "8,9,10", "--locked", "--drop",
                        "0.25", "--seed", "42", "--pace"});
    ASSERT_FALSE(p.exit) << p.err;
    const auto& c = p.options.controllers();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].addresses, (std::vector<int>{1, 2}));
    EXPECT_EQ(c[1].addresses, (std::vector<int>{7}));
    EXPECT_EQ(c[2].addresses, (std::vector<int>{8, 9, 10}));
    EXPECT_TRUE(c[2].locked);
    EXPECT_DOUBLE_EQ(p.options.faults().drop, 0.25);
    EXPECT_EQ(p.options.faults().seed, 42u);
    EXPECT_TRUE(p.options.faults().pace);
    // With no options there is one controller at addresses 1 to 6, and no seed is set.
    EXPECT_EQ(ParseArgs({}).options.controllers()[0].addresses, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(ParseArgs({}).options.faults().seed);
}

TEST(OptionsTest, HelpAndVersionEndAtOnce)
{
    for (const char* flag : {"--help", "--version"}) {
        auto p = ParseArgs({flag});
        ASSERT_TRUE(p.exit) << flag;
        EXPECT_EQ(*p.exit, 0) << flag;
    }
}

TEST(OptionsTest, DisplayOptions)
{
    auto p = ParseArgs({"--two-line-display", "--refuse-interactive", "801c"});
    ASSERT_FALSE(p.exit) << p.err;
    EXPECT_TRUE(p.options.controllers()[0].twoLineDisplay);
    // The refusal status is read as hex, so "801c" is 0x801C; by default it is 0.
    EXPECT_EQ(p.options.controllers()[0].interactiveRefusal, 0x801C);
    auto plain = ParseArgs({});
    EXPECT_FALSE(plain.options.controllers()[0].twoLineDisplay);
    EXPECT_EQ(plain.options.controllers()[0].interactiveRefusal, 0);
}
