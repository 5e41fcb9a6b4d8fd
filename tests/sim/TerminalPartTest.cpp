/*
 * Drives a Controller through text commands and checks both the replies and the status bitmap kept
 * by a TerminalPart whose clock is a lambda the test advances by hand. The second test checks
 * several terminal replies and rejections, and that a PT command leaves a ticket to collect with
 * TakePrintout.
 */
#include "Controller.h"
#include "TerminalPart.h"

#include <gtest/gtest.h>

using namespace velquist::sim;

namespace {

std::string Ask(Controller& c, const std::string& text)
{
    // Addresses arm 0 at the controller's first configured address; at() throws if the settings
    // hold no address.
    return c.Handle(TextCommand(text, 0, c.settings().addresses.at(0)));
}

} // namespace

TEST(TerminalPartTest, StatusBitmapFollowsTheLoadAndTheClock)
{
    auto now = std::chrono::steady_clock::now();
    Controller c{ControllerSettings{}};
    // The part reads the time through this lambda, which captures now by reference, so advancing
    // now below moves the part's clock.
    auto part = std::make_unique<TerminalPart>([&now] { return now; });
    TerminalPart& terminal = *part;
    c.AddPart(std::move(part));

    struct Step {
        const char* command;
        const char* reply;
        const char* bitmap; // after the command
    } steps[] = {
        {"EQ", "EQ 8000000000000000", "8000000000000000"},
        {"ST", "NO05", "8000000000000000"}, // no transaction to start
        {"AU", "AU", "9000000000000000"},
        {"ST", "ST", ";000000000000000"},
        {"ET", "NO04", ";000000000000000"}, // flow active
        {"SA", "SA", "9000000000000000"},
        {"ET", "ET", "8400000000000000"},
    };
    // The steps run in order and build on one another; each bitmap is the state after that step's
    // command.
    for (const Step& s : steps) {
        EXPECT_EQ(Ask(c, s.command), s.reply) << s.command;
        EXPECT_EQ(terminal.Bitmap(), s.bitmap) << s.command;
    }
    // Advancing by exactly kKeypadPeriod is enough to change the first two characters without any
    // command.
    now += std::chrono::seconds(TerminalPart::kKeypadPeriod);
    EXPECT_EQ(terminal.Bitmap().substr(0, 2), "85"); // KY on by itself
}

TEST(TerminalPartTest, RepliesRejectionsAndTheTicket)
{
    Controller c{ControllerSettings{}};
    EXPECT_EQ(Ask(c, "MR 1"), "MR 1 1.0000");
    EXPECT_EQ(Ask(c, "MR"), "NO00"); // its argument missing
    EXPECT_EQ(Ask(c, "WD HELLO"), "WD HELLO");
    EXPECT_EQ(Ask(c, "GP").rfind("GP ", 0), 0u); // still the program codes' own
    EXPECT_EQ(Ask(c, "ZZ"), "NO00");
    // No printout is waiting before PT, so TakePrintout returns an empty string.
    EXPECT_EQ(c.TakePrintout(), "");
    EXPECT_EQ(Ask(c, "PT 7"), "PT 7");
    const std::string ticket = c.TakePrintout();
    EXPECT_NE(ticket.find("Transaction 0007   Arm 1"), std::string::npos);
    // The last 15 characters are the 13 of "End of report" plus CR LF.
    EXPECT_EQ(ticket.substr(ticket.size() - 15), "End of report\r\n");
}
