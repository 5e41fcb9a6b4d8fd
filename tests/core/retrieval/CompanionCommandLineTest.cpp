/*
 * Checks the text a companion is started with in both directions. RemoteDisplay and
 * InteractiveDisplay build the line, and Parse reads the words that Arguments splits from it back
 * into master, port, quad and addresses. The build cases fix the address rules: the list ends at
 * the first 0, keeps at most six, and writes each as two digits. Each rejected word list must make
 * Parse return nothing and fill the error.
 */
#include "retrieval/CompanionCommandLine.h"

#include <gtest/gtest.h>

#include <array>

using namespace velquist;

TEST(CompanionCommandLine, BuildsTheTwoCommandLines)
{
    // The built line starts with a blank, and a false flag simply leaves QUAD off.
    EXPECT_EQ(CompanionCommandLine::RemoteDisplay(1, true), " MASTER COM1 QUAD");
    EXPECT_EQ(CompanionCommandLine::RemoteDisplay(12, false), " MASTER COM12");

    struct Case {
        const char* what;
        int port;
        std::vector<int> addresses;
        const char* line;
    };
    // In the last case the first address is 0, so only ARMS and its trailing blank remain.
    const Case cases[] = {
        {"stops at the first address 0", 1, {1, 2, 0, 4, 5, 6}, " COM1 ARMS 01,02"},
        {"six arms at most", 3, {1, 2, 3, 4, 5, 6, 7}, " COM3 ARMS 01,02,03,04,05,06"},
        {"two digits each", 2, {12, 99}, " COM2 ARMS 12,99"},
        {"no addressable arm", 1, {0, 2}, " COM1 ARMS "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompanionCommandLine::InteractiveDisplay(c.port, c.addresses), c.line) << c.what;
}

TEST(CompanionCommandLine, CompanionsReadTheirArguments)
{
    using Args = std::vector<std::string>;
    std::string error;
    auto remote = CompanionCommandLine::Parse(CompanionCommandLine::Arguments(" MASTER COM1 QUAD"), error);
    ASSERT_TRUE(remote) << error;
    EXPECT_TRUE(remote->master);
    EXPECT_EQ(remote->port, 1);
    EXPECT_TRUE(remote->quad);

    auto interactive = CompanionCommandLine::Parse(CompanionCommandLine::Arguments(" COM7 ARMS 01,02"), error);
    ASSERT_TRUE(interactive) << error;
    EXPECT_FALSE(interactive->master);
    EXPECT_EQ(interactive->port, 7);
    EXPECT_EQ(interactive->addresses, (std::vector<int>{1, 2}));

    // Ports 1, 7 and 12 are accepted and 0 and 100 are not; addresses 00 and 100 fall outside too,
    // and seven addresses exceed the six a line holds.
    const Args bad[] = {
        {},
        {"MASTER"},
        {"MASTER", "COM0"},
        {"MASTER", "COM100"},
        {"MASTER", "COM1", "QUAD", "QUAD"},
        {"MASTER", "COM1", "TRIPLE"},
        {"MASTER", "LPT1"},
        {"COM1", "ARMS"},
        {"COM1", "ARMS", "01,,02"},
        {"COM1", "ARMS", "00"},
        {"COM1", "ARMS", "100"},
        {"COM1", "ARMS", "01,02,03,04,05,06,07"},
        {"COM1", "ARMS", "1;rm -rf"},
        {"COM-1", "ARMS", "01"},
    };
    for (const Args& args : bad) {
        std::string joined;
        for (const auto& a : args)
            joined += " " + a;
        // Cleared for each case so that an earlier message cannot pass the non-empty check.
        error.clear();
        EXPECT_FALSE(CompanionCommandLine::Parse(args, error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
}
