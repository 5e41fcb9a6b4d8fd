// The wizard's answer model: its initial answers, the counts and capacities, the checks with
// their messages and which pages apply.
#include "wizard/ArmTypeList.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/InjectorTypeList.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

using Sheet = CTV3PropertySheet;

// Arms 1.. of the given types, injectors of the given types on arm 1.
Sheet SheetOf(std::initializer_list<int> armTypes, std::initializer_list<int> injectorTypes = {})
{
    Sheet s;
    std::size_t a = 0;
    for (int t : armTypes)
        s.arms[a++].type = t;
    std::size_t k = 0;
    for (int t : injectorTypes)
        s.injectors[k++].type = t;
    s.arms[0].injectors = int(injectorTypes.size());
    return s;
}

} // namespace

TEST(CTV3PropertySheet, InitialAnswers)
{
    const Sheet s;
    EXPECT_EQ(s.port, 1);
    EXPECT_TRUE(s.secondDisplay);
    EXPECT_TRUE(s.extendedBoard);
    EXPECT_EQ(s.additiveBoards, 0);
    for (int a = 0; a < Sheet::kArms; ++a) {
        EXPECT_EQ(s.arms[std::size_t(a)].type, 0);
        EXPECT_EQ(s.arms[std::size_t(a)].address, a + 1);
        EXPECT_TRUE(s.arms[std::size_t(a)].productPump);
        EXPECT_EQ(s.arms[std::size_t(a)].blockValveOutputs, -1);
    }
    EXPECT_EQ(s.pulseOutputs[1].pulsesPerUnit, 1.0);
    EXPECT_EQ(s.ConfiguredArms(), 0);
}

TEST(CTV3PropertySheet, ArmTypeList)
{
    struct Case {
        int type;
        const char* text;
        int products, meters, value;
    };
    const Case cases[] = {
        {0, "Arm Not Used", 0, 0, 0},
        {1, "Straight Product Arm", 1, 1, 0},
        {4, "4-Product Sequential Blending Arm", 4, 1, 1},
        {7, "Side-Stream Blending Arm", 2, 2, 3},
        {8, "2-Product Ratio Blending Arm", 2, 2, 2},
        {12, "6-Product Ratio Blending Arm", 6, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ArmTypeList::Text(c.type), c.text);
        EXPECT_EQ(ArmTypeList::Products(c.type), c.products);
        EXPECT_EQ(ArmTypeList::Meters(c.type), c.meters);
        EXPECT_EQ(ArmTypeList::Value(c.type), c.value);
    }
}

TEST(CTV3PropertySheet, Capacities)
{
    struct Case {
        const char* what;
        bool extended;
        int boards, boardInjectors;
        int inputs, outputs, pulses, meters;
    };
    const Case cases[] = {
        {"extended board only", true, 0, 0, 23, 38, 12, 6},
        {"base board only", false, 0, 0, 11, 14, 6, 3},
        {"two additive boards", true, 2, 0, 43, 78, 12, 6},
        {"one board, three board injectors", false, 1, 3, 18, 28, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s = SheetOf({ArmTypeList::kStraight});
        s.extendedBoard = c.extended;
        s.additiveBoards = c.boards;
        s.arms[0].injectors = c.boardInjectors;
        for (int k = 0; k < c.boardInjectors; ++k)
            s.injectors[std::size_t(k)].type = InjectorTypeList::kBoard;
        EXPECT_EQ(s.InputsAvailable(), c.inputs);
        EXPECT_EQ(s.OutputsAvailable(), c.outputs);
        EXPECT_EQ(s.PulseInputsAvailable(), c.pulses);
        EXPECT_EQ(s.MeterCapacity(), c.meters);
    }
}

TEST(CTV3PropertySheet, ThreeStraightArmsUseNineOutputs)
{
    const Sheet s = SheetOf({1, 1, 1});
    EXPECT_EQ(s.OutputsUsed(), 3 * 2 + 3);
    EXPECT_EQ(s.InputsUsed(), 0);
    EXPECT_EQ(s.MetersUsed(), 3);
    EXPECT_EQ(s.PulseInputsUsed(), 3);
    EXPECT_EQ(s.CheckIo(), "");
}

TEST(CTV3PropertySheet, UsedCounts)
{
    // A 3-product sequential arm with block valves and feedback, a side-stream arm with an
    // analog valve, injectors of every kind that uses a point.
    Sheet s = SheetOf(
        {4, 7}, {InjectorTypeList::kPiston, InjectorTypeList::kPistonWithFeedback, InjectorTypeList::kMetered, 3});
    s.arms[0].type = 3;
    s.arms[0].blockValveOutputs = 1;
    s.arms[0].blockValveFeedback = true;
    s.arms[0].remoteStart = s.arms[0].permissive2 = true;
    s.arms[1].productPump = false;
    s.arms[1].meters[1].valve = Sheet::AnalogValve;
    s.arms[1].meters[0].density = Sheet::Frequency;
    s.arms[1].meters[0].temperature = Sheet::Rtd;
    s.arms[1].meters[1].pressure = Sheet::kPressureShared;
    s.injectors[3].pumpOutput = true;
    s.securitySwitch = s.systemPermissive[2] = true;
    s.generalInputs = 2;
    s.alarm2 = true;
    s.generalOutputs = 3;
    s.generalAnalogOutputs = 1;
    s.dualPulse = true;
    EXPECT_EQ(s.Products(), 5);
    EXPECT_EQ(s.MetersUsed(), 3);
    // feedback 3 + remote start + 2nd permissive + piston feedback + security + permissive 3 + 2
    EXPECT_EQ(s.InputsUsed(), 3 + 1 + 1 + 1 + 1 + 1 + 2);
    // valves 2 + 2 (the analog one none) + block valves 3 + arm 1's pump 1 + solenoids 3 + pump 1
    // + 2nd alarm 1 + 3
    EXPECT_EQ(s.OutputsUsed(), 4 + 3 + 1 + 3 + 1 + 1 + 3);
    // two trains a meter, the frequency density, the metered injector
    EXPECT_EQ(s.PulseInputsUsed(), 3 * 2 + 1 + 1);
    // analog valve, RTD, the general-purpose output (frequency and shared take none)
    EXPECT_EQ(s.AnalogUsed(), 3);
}

TEST(CTV3PropertySheet, IoCheckMessages)
{
    Sheet s = SheetOf({1});
    s.generalInputs = 24;
    EXPECT_EQ(s.CheckIo(), "Configured inputs (24) exceed limit (23). Reduce selected inputs.");
    s.generalInputs = 0;
    s.generalOutputs = 36; // + 3 for the arm
    EXPECT_EQ(s.CheckIo(), "Configured outputs (39) exceed limit (38). Reduce selected outputs.");
    // 21 of 23 inputs and 33 of 38 outputs: eight points free in all are needed.
    s.generalOutputs = 30;
    s.generalInputs = 21;
    EXPECT_EQ(s.CheckIo(), "Combined inputs and outputs (54)exceed maximum (53). Reduce digital inputs or digital "
                           "outputs.");
    s.generalInputs = 20;
    EXPECT_EQ(s.CheckIo(), "");
    // Without the extended board the combined rule does not apply.
    s.extendedBoard = false;
    s.generalInputs = 11;
    s.generalOutputs = 11;
    EXPECT_EQ(s.CheckIo(), "");
}

TEST(CTV3PropertySheet, AnalogCheckWordings)
{
    Sheet s = SheetOf({1});
    s.generalAnalogOutputs = 6;
    EXPECT_EQ(s.CheckAnalog(false), "");
    s.arms[0].meters[0].temperature = Sheet::Current;
    EXPECT_EQ(s.CheckAnalog(false), "Analog I/O channels requested exceeds that available (6)");
    EXPECT_EQ(s.CheckAnalog(true), "Analog I/O channels configured exceeds that available (6)");
}

TEST(CTV3PropertySheet, FourMeteredInjectorsAndNoFifth)
{
    Sheet s = SheetOf({1}, {7, 7, 7, 7});
    EXPECT_EQ(s.CheckInjectors(), "");
    s.arms[0].injectors = 5;
    s.injectors[4].type = InjectorTypeList::kMetered;
    EXPECT_EQ(s.CheckInjectors(),
              "The maximum number of Metered Injectors (4) is already used. No more can be assigned.");
}

// Six meters cannot sit on the base board (its meter capacity is three); three meters with
// dual pulse transmitters use its six pulse inputs just the same.
TEST(CTV3PropertySheet, MeteredInjectorRefusedWhenThePulseInputsAreTaken)
{
    Sheet s = SheetOf({1, 1, 1});
    s.extendedBoard = false;
    s.dualPulse = true;
    EXPECT_EQ(s.PulseInputsUsed(), 6);
    s.arms[0].injectors = 1;
    s.injectors[0].type = InjectorTypeList::kMetered;
    EXPECT_EQ(s.CheckInjectors(),
              "Pulse inputs requested (7) exceed those available (6). Reduce the metered injectors.");
}

TEST(CTV3PropertySheet, BoardInjectorsLowerTheCapacityAndAnEleventhIsRefused)
{
    Sheet s = SheetOf({1});
    s.additiveBoards = 1;
    const int inputs = s.InputsAvailable(), outputs = s.OutputsAvailable();
    for (int k = 1; k <= 10; ++k) {
        s.arms[0].injectors = k;
        s.injectors[std::size_t(k - 1)].type = InjectorTypeList::kBoard;
        EXPECT_EQ(s.InputsAvailable(), inputs - k);
        EXPECT_EQ(s.OutputsAvailable(), outputs - 2 * k);
        EXPECT_EQ(s.CheckInjectors(), "");
    }
    s.arms[0].injectors = 11;
    s.injectors[10].type = InjectorTypeList::kBoard;
    EXPECT_EQ(s.CheckInjectors(),
              "The maximum number of Additive Board Injectors (10) is already used. No more can be assigned.");
}

TEST(CTV3PropertySheet, ArmTypeChoicesFollowTheMetersLeft)
{
    Sheet s = SheetOf({1, 1});
    s.extendedBoard = false; // three meters, two taken
    EXPECT_EQ(s.LastArmTypeChoice(2), ArmTypeList::kLastSequential); // one left: no side-stream
    EXPECT_EQ(s.LastArmTypeChoice(1), 8); // its own and the one left
    s.extendedBoard = true;
    EXPECT_EQ(s.LastArmTypeChoice(0), 11); // five meters left: up to a 5-product ratio arm
    EXPECT_EQ(SheetOf({}).LastArmTypeChoice(0), ArmTypeList::kLastRatio);
}

TEST(CTV3PropertySheet, PagesThatApply)
{
    // Arm 1 "Arm Not Used": no page after the arm pages' first applies.
    Sheet none;
    EXPECT_TRUE(none.ArmPageApplies(0));
    EXPECT_FALSE(none.ArmPageApplies(1));
    EXPECT_FALSE(none.ArmDetailPageApplies(0));

    // Without the second display two arm pages only.
    Sheet two = SheetOf({1, 1});
    two.secondDisplay = false;
    EXPECT_TRUE(two.ArmPageApplies(1));
    EXPECT_FALSE(two.ArmPageApplies(2));

    // Three straight arms on the base board take its three meters: no fourth arm page.
    Sheet three = SheetOf({1, 1, 1});
    three.extendedBoard = false;
    EXPECT_FALSE(three.ArmPageApplies(3));
    three.extendedBoard = true;
    EXPECT_TRUE(three.ArmPageApplies(3));

    // A 6-product ratio arm takes all six meters: arms 2..6 skipped, six meter pages.
    const Sheet ratio = SheetOf({12});
    for (int a = 1; a < Sheet::kArms; ++a)
        EXPECT_FALSE(ratio.ArmPageApplies(a)) << a;
    for (int m = 0; m < Sheet::kMeters; ++m)
        EXPECT_TRUE(ratio.MeterPageApplies(0, m)) << m;
    EXPECT_FALSE(SheetOf({6}).MeterPageApplies(0, 1)); // a sequential arm has one meter

    // Injector pages for the injectors assigned only.
    const Sheet injected = SheetOf({1}, {1, 1});
    EXPECT_TRUE(injected.InjectorPageApplies(1));
    EXPECT_FALSE(injected.InjectorPageApplies(2));
}

// A type left on an arm behind an unused one, or beyond the arms the displays allow, is not
// counted (its page is skipped, so the person cannot see it).
TEST(CTV3PropertySheet, ArmsBehindAnUnusedOneDoNotCount)
{
    Sheet s = SheetOf({1, 0, 12});
    EXPECT_EQ(s.ConfiguredArms(), 1);
    EXPECT_EQ(s.MetersUsed(), 1);
    s = SheetOf({1, 1, 1});
    s.secondDisplay = false;
    EXPECT_EQ(s.ConfiguredArms(), 2);
    EXPECT_EQ(s.OutputsUsed(), 6);
}

TEST(CTV3PropertySheet, TransmitterSecurityNeedsDualPulseAndFewMeters)
{
    Sheet s = SheetOf({1, 1, 1, 1});
    EXPECT_FALSE(s.TransmitterSecurityAllowed());
    s.dualPulse = true;
    EXPECT_TRUE(s.TransmitterSecurityAllowed());
    s.arms[4].type = 1;
    EXPECT_FALSE(s.TransmitterSecurityAllowed());
}
