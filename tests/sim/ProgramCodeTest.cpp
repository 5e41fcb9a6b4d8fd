/*
 * Drives one Controller with text commands through Session, which builds each TextCommand for the
 * chosen arm together with that arm's address from the settings. The tests cover reads (PV) and
 * writes (PC) of program codes and their refusal codes, how values are stored in display form,
 * per-arm and shared directories, security levels (XV, XC), program mode, the lock, the display
 * terminal and the arm address codes. Converse sends a list of exchanges to one session in order,
 * so later exchanges see earlier writes.
 */
#include "Controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velquist::sim;

namespace {

// Sends text commands to one controller as if they came to arm `arm`.
struct Session {
    explicit Session(ControllerSettings settings = {}) : controller(std::move(settings)) {}
    std::string Ask(const std::string& text, int arm = 0)
    {
        // addresses.at throws std::out_of_range for an arm past the address list; the default
        // settings have six addresses, so arms 0 to 5.
        return controller.Handle(TextCommand(text, arm, controller.settings().addresses.at(std::size_t(arm))));
    }
    Controller controller;
};

struct Exchange {
    std::string command;
    std::string reply;
};

void Converse(Session& s, const char* what, const std::vector<Exchange>& exchanges)
{
    for (const auto& e : exchanges)
        EXPECT_EQ(s.Ask(e.command), e.reply) << what << ": " << e.command;
}

} // namespace

TEST(ProgramCodeTest, ReadsAndWrites)
{
    struct Case {
        const char* what;
        std::vector<Exchange> exchanges;
    };
    // The case labels give the refusals: NO14 for an unused code or directory, NO00 for a
    // malformed command, NO03 for a value outside its limits, NO06 for a read-only code. Values
    // are stored as displayed: 5 becomes 005, "1,5" becomes 1.5, 57.1 becomes 57.100, and "12:30p"
    // becomes 12:30P. A 17-character text is refused and a 16-character one kept. Text after an
    // option number is dropped.
    const Case cases[] = {
        {"configured site",
         {{"PV CF 001", "PV CF 001 2"},
          {"PV CF 002", "PV CF 002 2"},
          {"PV P1 101", "PV P1 101 Regular 87"},
          {"PV 03 002", "PV 03 002 Midgrade 89"},
          {"PV SY 701", "PV SY 701 01"}}},
        {"code or directory not used",
         {{"PV CF 999", "NO14"},
          {"PV M7 201", "NO14"},
          {"PV XX 001", "NO14"},
          {"PC SY 999 1", "NO14"},
          {"PC 51 001 1", "NO14"}}},
        {"malformed", {{"PV CF", "NO00"}, {"PV CF 001 2", "NO00"}, {"PC CF 001", "NO00"}, {"PV CF 0x1", "NO00"}}},
        {"numbers outside their limits",
         {{"PC CF 001 7", "NO03"},
          {"PC CF 001 0", "NO03"},
          {"PC M1 301 1.3", "NO03"},
          {"PC CF 001 two", "NO03"},
          {"PC CF 001 ", "NO03"},
          {"PC CF 002 6", "NO03"},
          {"PV CF 001", "PV CF 001 2"}}},
        {"texts longer than their maximum",
         {{"PC P1 101 ABCDEFGHIJKLMNOPQ", "NO03"}, {"PC P1 101 ABCDEFGHIJKLMNOP", "PC P1 101 ABCDEFGHIJKLMNOP"}}},
        {"read-only codes",
         {{"PC SY 101 02/02/25", "NO06"}, {"PC SY 130 5", "NO06"}, {"PV SY 101", "PV SY 101 01/15/25"}}},
        {"numbers kept in display form",
         {{"PC SY 106 5", "PC SY 106 005"},
          {"PV SY 106", "PV SY 106 005"},
          {"PC SY 202 1,5", "PC SY 202 1.5"},
          {"PC M1 102 57.1", "PC M1 102 57.100"},
          {"PV M1 102", "PV M1 102 57.100"},
          {"PC SY 701 7", "PC SY 701 07"}}},
        {"option values keep their number",
         {{"PC CF 004 2 Ratio Blending", "PC CF 004 2"}, {"PV CF 004", "PV CF 004 2"}}},
        {"time of day",
         {{"PC SY 732 12:30p", "PC SY 732 12:30P"},
          {"PV SY 732", "PV SY 732 12:30P"},
          {"PC SY 732 13:00A", "NO03"},
          {"PC SY 732 09-30M", "NO03"},
          {"PC SY 732 23:59M", "PC SY 732 23:59M"}}},
        {"identification writes the first character back",
         {{"PV SY 111", "PV SY 111 0"}, {"PC SY 111 0", "PC SY 111 0"}}},
    };
    for (const auto& c : cases) {
        Session s;
        Converse(s, c.what, c.exchanges);
    }
}

TEST(ProgramCodeTest, PerArmDirectoriesHoldOneValueForEachArm)
{
    Session s;
    // P1, M2, M3 and AR hold one value for each arm. M2 102 written on arm 1 leaves arm 0 at
    // 100.750, and arm 3's AR 101 keeps its default "Arm 4".
    EXPECT_EQ(s.Ask("PV P1 101", 0), "PV P1 101 Regular 87");
    EXPECT_EQ(s.Ask("PV P1 101", 1), "PV P1 101 Diesel ULSD");
    EXPECT_EQ(s.Ask("PC M2 102 77", 1), "PC M2 102 77.000");
    EXPECT_EQ(s.Ask("PV M2 102", 1), "PV M2 102 77.000");
    EXPECT_EQ(s.Ask("PV M2 102", 0), "PV M2 102 100.750");
    EXPECT_EQ(s.Ask("PV M3 102", 1), "PV M3 102 99.750") << "meters of an arm are apart too";
    EXPECT_EQ(s.Ask("PC AR 101 Loading Rack", 2), "PC AR 101 Loading Rack");
    EXPECT_EQ(s.Ask("PV AR 101", 2), "PV AR 101 Loading Rack");
    EXPECT_EQ(s.Ask("PV AR 101", 3), "PV AR 101 Arm 4");
    // Other directories are shared by the arms.
    EXPECT_EQ(s.Ask("PC CF 020 6", 4), "PC CF 020 6");
    EXPECT_EQ(s.Ask("PV CF 020", 0), "PV CF 020 6");
}

TEST(ProgramCodeTest, SecurityLevelsBelongToCodes)
{
    Session s;
    // XC sets a level from 1 to 5, and 0, 6 and x are refused. One level is shared by all meters,
    // and likewise 07 and 01 share one. SY 156 and SY 158 cannot be set (NO06), and SY 155 has no
    // level (NO14).
    Converse(s, "levels",
             {
                 {"XV CF 001", "XV CF 001 5"},
                 {"XV P1 101", "XV P1 101 2"},
                 {"XV M1 102", "XV M1 102 4"},
                 {"XC CF 001 3", "XC CF 001 3"},
                 {"XV CF 001", "XV CF 001 3"},
                 // one level for all meters, whichever meter sets it
                 {"XC M2 102 1", "XC M2 102 1"},
                 {"XV M1 102", "XV M1 102 1"},
                 {"XV M6 102", "XV M6 102 1"},
                 {"XC 07 002 4", "XC 07 002 4"},
                 {"XV 01 002", "XV 01 002 4"},
                 {"XC CF 001 0", "NO03"},
                 {"XC CF 001 6", "NO03"},
                 {"XC CF 001 x", "NO03"},
                 {"XV CF 999", "NO14"},
                 {"XC CF 999 3", "NO14"},
                 {"XV CF", "NO00"},
                 // levels that are fixed
                 {"XV SY 156", "XV SY 156 5"},
                 {"XC SY 156 3", "NO06"},
                 {"XC SY 158 5", "NO06"},
                 {"XC SY 155 3", "NO14"},
                 {"XV SY 156", "XV SY 156 5"},
             });
    // The level is the same whichever arm asks.
    EXPECT_EQ(s.Ask("XV CF 001", 3), "XV CF 001 3");
}

TEST(ProgramCodeTest, ProgramModeAndLock)
{
    Session s;
    EXPECT_FALSE(s.controller.inProgramMode());
    // A write outside the limits is refused before program mode is entered; the accepted write
    // enters it and LO leaves it.
    EXPECT_EQ(s.Ask("PC CF 001 0"), "NO03");
    EXPECT_FALSE(s.controller.inProgramMode()) << "a refused value does not log in";
    EXPECT_EQ(s.Ask("PC CF 001 3"), "PC CF 001 3");
    EXPECT_TRUE(s.controller.inProgramMode());
    EXPECT_EQ(s.Ask("LO"), "LO");
    EXPECT_FALSE(s.controller.inProgramMode());
    // A second dump after LO is accepted again.
    EXPECT_EQ(s.Ask("XC CF 001 2"), "XC CF 001 2");
    EXPECT_TRUE(s.controller.inProgramMode());
    EXPECT_EQ(s.Ask("LO"), "LO");
    EXPECT_EQ(s.Ask("PC CF 001 4"), "PC CF 001 4");

    ControllerSettings locked;
    locked.locked = true;
    Session l(locked);
    // On a locked controller every write gets NO24, even to the unused code 999, which would
    // otherwise be NO14. Reads and LO are still answered and program mode is never entered.
    Converse(l, "locked",
             {{"PC CF 001 3", "NO24"},
              {"XC CF 001 3", "NO24"},
              {"PC CF 999 3", "NO24"},
              {"LO", "LO"},
              {"PC CF 001 3", "NO24"},
              {"PV CF 001", "PV CF 001 2"},
              {"XV CF 001", "XV CF 001 5"}});
    EXPECT_FALSE(l.controller.inProgramMode());

    ControllerSettings display;
    display.displayTerminal = true;
    Session d(display);
    // A display terminal refuses all four program commands with NO00.
    Converse(d, "display terminal",
             {{"PV SY 111", "NO00"}, {"PC SY 111 0", "NO00"}, {"XV SY 111", "NO00"}, {"XC SY 111 1", "NO00"}});
}

TEST(ProgramCodeTest, ArmAddressesFollowTheController)
{
    ControllerSettings settings;
    settings.addresses = {12, 15};
    Session s(settings);
    // SY 701 and 702 give the addresses of arms 0 and 1 in two digits; SY 703 has no third arm and
    // reads 00.
    EXPECT_EQ(s.Ask("PV SY 701"), "PV SY 701 12");
    EXPECT_EQ(s.Ask("PV SY 702"), "PV SY 702 15");
    EXPECT_EQ(s.Ask("PV SY 703"), "PV SY 703 00");
}
