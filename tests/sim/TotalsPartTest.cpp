#include "Controller.h"
#include "TotalsPart.h"

#include <gtest/gtest.h>

using namespace velquist::sim;

namespace {

// The site's controller (two arms at addresses 1 and 2) with a clock the test moves.
struct TotalsSite {
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    Controller c{ControllerSettings{{1, 2}}};

    TotalsSite()
    {
        c.AddPart(std::make_unique<TotalsPart>([this] { return now; }));
    }
    std::string Ask(int arm, const std::string& text) { return c.Handle(TextCommand(text, arm, arm + 1)); }
};

} // namespace

TEST(TotalsPartTest, EachArmAnswersForWhatItHas)
{
    TotalsSite s;
    struct Case {
        int arm;
        const char* command;
        const char* reply;
    } cases[] = {
        {0, "VT R P1", "VT R P1 1843210.0"},
        {0, "VT M P1", "VT M P1 1378905.4"},
        {0, "VT R P2", "VT R P2 0000000.0"}, // never loaded
        {0, "VT R P3", "NO30"}, // the blender has two products
        {1, "VT G P1", "VT G P1 0961710.0"},
        {1, "VT G P2", "NO30"},
        {0, "VT X P1", "NO00"}, // no such volume type
        {0, "VT R P9", "NO00"}, // no such product
        {0, "VT A01", "VT A01 0001843.2"},
        {1, "VT A01", "NO30"}, // injector 1 is on arm 1
        {1, "VT A03", "VT A03 0000962.5"},
        {0, "VT A05", "NO30"}, // four injectors installed
        {0, "VT A25", "NO00"},
        {0, "VT R 01", "VT R 01 1512300.0"},
        {1, "VT R 01", "NO30"}, // recipe 1 is loaded on arm 1
        {1, "VT N 04", "VT N 04 0950064.0"},
        {0, "VT R 05", "NO30"}, // not used
        {0, "VT R 51", "NO00"},
        {0, "VT", "NO00"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(s.Ask(k.arm, k.command), k.reply) << k.command << " at arm " << k.arm + 1;
}

TEST(TotalsPartTest, TotalsGrowWhileItRunsExceptWhatWasNeverLoaded)
{
    TotalsSite s;
    s.now += std::chrono::seconds(10);
    EXPECT_EQ(s.Ask(0, "VT R P1"), "VT R P1 1843235.0");
    EXPECT_EQ(s.Ask(0, "VT R P2"), "VT R P2 0000000.0");
    EXPECT_EQ(s.Ask(0, "VT A02"), "VT A02 0000000.0");
}

TEST(TotalsPartTest, TheConfigurationDecidesWhatAnArmHas)
{
    TotalsSite s;
    ASSERT_EQ(s.c.store().Set("CF", 0, 1, "1"), ValueStore::Result::Ok); // arm 2 no longer configured
    EXPECT_EQ(s.Ask(1, "VT R P1"), "NO30");
    ASSERT_EQ(s.c.store().Set("07", 0, 1, "2"), ValueStore::Result::Ok);
    EXPECT_EQ(s.Ask(1, "VT R 07"), "VT R 07 0350000.0");
}
