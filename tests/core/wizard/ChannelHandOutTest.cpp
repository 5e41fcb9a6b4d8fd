// The channel hand-out: the program codes of a small site, code by code and in order, and the
// order in which each kind of channel is handed out.
#include "model/CDirectory.h"
#include "platform/FileIo.h"
#include "wizard/ChannelHandOut.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/InjectorTypeList.h"
#include "wizard/WizardAnswersJson.h"

#include <gtest/gtest.h>

#include <variant>

using namespace velquist;

namespace {

using Sheet = CTV3PropertySheet;

Sheet SmallSite()
{
    const auto text = FileIo::ReadAll(std::filesystem::path(VELQUIST_FIXTURES_DIR) / "wizard" / "small-site.json");
    Sheet s;
    std::string error;
    EXPECT_TRUE(text && WizardAnswersJson::Read(std::string(text->begin(), text->end()), s, error)) << error;
    return s;
}

std::vector<int> Points(const ChannelHandOut& h, ChannelUse::Kind kind)
{
    std::vector<int> points;
    for (const ChannelUse& u : h.Uses())
        if (u.kind == kind)
            points.push_back(u.point);
    return points;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> r;
    for (int i = first; i <= last; ++i)
        r.push_back(i);
    return r;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A straight arm that takes no digital point of its own (analog valve, no pump).
Sheet Bare()
{
    Sheet s;
    s.arms[0].type = 1;
    s.arms[0].productPump = false;
    s.arms[0].meters[0].valve = Sheet::AnalogValve;
    return s;
}

} // namespace

TEST(ChannelHandOut, SmallSiteCodeByCode)
{
    constexpr int CF = CDirectory::Config, SY = CDirectory::System, M = CDirectory::Meter;
    struct Expected {
        int directory, code, index;
        std::variant<int, const char*> value;
    };
    // One line per group of codes, as the hand-out writes them.
    // clang-format off
    const Expected expected[] = {
        // arm addresses, arm layout (the side-stream arm is type 3 with two products)
        {SY, 701, 0, 1}, {SY, 702, 0, 2}, {CF, 1, 0, 2}, {CF, 2, 0, 0}, {CF, 3, 0, 1}, {CF, 4, 0, 3}, {CF, 5, 0, 2},
        {CF, 20, 0, 2}, {CF, 101, 0, 0}, {CF, 102, 0, 0},
        // meters on pulse inputs 0, 1 and 6; the frequency density on 2, the metered injector on 3
        {CF, 103, 0, 1}, {CF, 104, 0, 1}, {CF, 105, 0, 0}, {CF, 107, 0, 2}, {CF, 108, 0, 1},
        // pulse outputs
        {CF, 201, 0, 2}, {CF, 202, 0, 1}, {CF, 203, 0, " 10.000"}, {CF, 204, 0, 1}, {CF, 205, 0, 1000},
        {CF, 206, 0, 0}, {CF, 207, 0, 0}, {CF, 208, 0, "  1.000"}, {CF, 209, 0, 0}, {CF, 210, 0, 0},
        // temperatures from group 0 up; the shared one names Arm 2 Meter 1 in Arm 2 Meter 2's codes
        {CF, 901, 0, 1}, {CF, 902, 0, 0}, {CF, 903, 0, 0}, {CF, 905, 0, 3},
        {CF, 911, 0, 1}, {CF, 912, 0, 1}, {CF, 913, 0, 0}, {CF, 915, 0, 1}, {M, 402, 7, 7},
        // general-purpose analog output in group 6, the analog valve below it
        {CF, 951, 0, 6}, {CF, 952, 0, 0}, {CF, 953, 0, 0}, {CF, 955, 0, 4},
        {CF, 941, 0, 4}, {CF, 942, 0, 1}, {CF, 943, 0, 1}, {CF, 945, 0, 4},
        // valve outputs from output 3, each meter's valve type
        {CF, 513, 0, 2}, {CF, 514, 0, 0}, {CF, 515, 0, 0}, {CF, 517, 0, 3}, {CF, 518, 0, 0}, {CF, 519, 0, 0},
        {M, 201, 0, 0},
        {CF, 521, 0, 2}, {CF, 522, 0, 1}, {CF, 523, 0, 0}, {CF, 525, 0, 3}, {CF, 526, 0, 1}, {CF, 527, 0, 0},
        {M, 201, 6, 1}, {M, 201, 7, 2},
        // product pumps
        {CF, 529, 0, 1}, {CF, 530, 0, 0}, {CF, 531, 0, 0},
        {CF, 533, 0, 1}, {CF, 534, 0, 1}, {CF, 535, 0, 0}, {CF, 537, 0, 1}, {CF, 538, 0, 1}, {CF, 539, 0, 1},
        // the metered injector first (number 1), plumbed to meter 2 of the side-stream arm
        {CF, 541, 0, 57}, {CF, 542, 0, 1}, {SY, 810, 0, 7}, {SY, 811, 0, 1}, {SY, 812, 0, 2},
        // the piston with feedback (number 2): solenoid, feedback input 6, pump; no plumbing
        {CF, 545, 0, 34}, {CF, 546, 0, 0}, {CF, 325, 0, 14}, {CF, 326, 0, 0}, {CF, 549, 0, 10}, {CF, 550, 0, 0},
        {SY, 813, 0, 2}, {SY, 814, 0, 0},
        // alarm output; then the inputs after the feedback input
        {CF, 553, 0, 4}, {CF, 329, 0, 8}, {CF, 330, 0, 0}, {CF, 333, 0, 1},
    };
    // clang-format on
    const ChannelHandOut h(SmallSite());
    const auto& writes = h.Writes();
    ASSERT_EQ(writes.size(), std::size(expected));
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const Expected& e = expected[i];
        const CodeWrite& w = writes[i];
        SCOPED_TRACE("write " + std::to_string(i) + ", code " + std::to_string(e.code));
        EXPECT_EQ(w.directory, e.directory);
        EXPECT_EQ(w.code, e.code);
        EXPECT_EQ(w.index, e.index);
        if (std::holds_alternative<int>(e.value))
            EXPECT_EQ(w.number, std::optional<int>(std::get<int>(e.value)));
        else
            EXPECT_EQ(w.text, std::get<const char*>(e.value));
    }
    EXPECT_TRUE(h.Unplaced().empty());
}

TEST(ChannelHandOut, DigitalOutputOrder)
{
    struct Case {
        const char* what;
        bool extended;
        int boards, boardInjectors, outputs;
        std::vector<int> points;
    };
    const Case cases[] = {
        {"base board", false, 0, 0, 14, Join({Range(3, 13), Range(0, 2)})},
        {"extended board", true, 0, 0, 38, Join({Range(3, 29), Range(0, 2), Range(30, 37)})},
        {"additive board after its two injectors' outputs", true, 1, 2, 54,
         Join({Range(3, 29), Range(42, 57), Range(0, 2), Range(30, 37)})},
        {"base board with two additive boards", false, 2, 0, 54, Join({Range(3, 13), Range(38, 77), Range(0, 2)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s = Bare();
        s.extendedBoard = c.extended;
        s.additiveBoards = c.boards;
        s.arms[0].injectors = c.boardInjectors;
        for (int k = 0; k < c.boardInjectors; ++k)
            s.injectors[std::size_t(k)].type = InjectorTypeList::kBoard;
        s.generalOutputs = c.outputs;
        EXPECT_EQ(Points(ChannelHandOut(s), ChannelUse::DigitalOutput), c.points);
    }
}

TEST(ChannelHandOut, DigitalInputOrder)
{
    struct Case {
        const char* what;
        bool extended;
        int boards, boardInjectors, outputs, inputs;
        std::vector<int> points;
    };
    const Case cases[] = {
        {"base board", false, 0, 0, 0, 11, Join({Range(6, 10), Range(0, 5)})},
        {"extended board", true, 0, 0, 0, 23, Join({Range(6, 14), Range(0, 5), Range(15, 22)})},
        // 32 outputs take two of the eight shared points (30, 31), so inputs leave out 15, 16.
        {"shared points taken by outputs", true, 0, 0, 32, 21, Join({Range(6, 14), Range(0, 5), Range(17, 22)})},
        {"additive board after its three injectors' inputs", true, 1, 3, 0, 30,
         Join({Range(6, 14), Range(26, 32), Range(0, 5), Range(15, 22)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s = Bare();
        s.extendedBoard = c.extended;
        s.additiveBoards = c.boards;
        s.arms[0].injectors = c.boardInjectors;
        for (int k = 0; k < c.boardInjectors; ++k)
            s.injectors[std::size_t(k)].type = InjectorTypeList::kBoard;
        s.generalOutputs = c.outputs;
        s.generalInputs = c.inputs;
        EXPECT_EQ(Points(ChannelHandOut(s), ChannelUse::DigitalInput), c.points);
    }
}

TEST(ChannelHandOut, PulseInputs)
{
    struct Case {
        const char* what;
        bool extended, dual, security;
        std::vector<int> armTypes;
        int meteredInjectors;
        std::vector<int> points; // meters first, then the metered injectors
    };
    const Case cases[] = {
        {"three meters on the base board", false, false, false, {1, 1, 1}, 0, {0, 1, 2}},
        {"four meters", true, false, false, {1, 1, 1, 1}, 2, {0, 1, 6, 7, 2, 3}},
        {"two meters, dual trains: injectors skip 6 and 7", true, true, false, {8}, 3, {0, 1, 3, 4, 2, 5, 8}},
        {"one meter, dual trains and security", false, true, true, {1}, 2, {0, 1, 2, 3, 4}},
        {"five meters", true, false, false, {11}, 1, {0, 1, 2, 6, 7, 3}},
        {"five meters, dual trains: 8 and 11 left", true, true, false, {11}, 2, {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s;
        s.extendedBoard = c.extended;
        s.dualPulse = c.dual;
        s.transmitterSecurity = c.security;
        for (std::size_t a = 0; a < c.armTypes.size(); ++a)
            s.arms[a].type = c.armTypes[a];
        s.arms[0].injectors = c.meteredInjectors;
        for (int k = 0; k < c.meteredInjectors; ++k)
            s.injectors[std::size_t(k)].type = InjectorTypeList::kMetered;
        const ChannelHandOut h(s);
        EXPECT_EQ(Points(h, ChannelUse::PulseInput), c.points);
        EXPECT_TRUE(h.Unplaced().empty());
    }
}

TEST(ChannelHandOut, BlockValvesOfASequentialArm)
{
    Sheet s;
    s.arms[0].type = 3; // 3 products
    s.arms[0].productPump = false;
    s.arms[0].blockValveOutputs = 1;
    s.arms[0].blockValveFeedback = true;
    std::vector<std::pair<int, int>> outputs, inputs; // (function, product)
    const ChannelHandOut sequential(s);
    for (const ChannelUse& u : sequential.Uses()) {
        if (u.kind == ChannelUse::DigitalOutput)
            outputs.push_back({u.function, u.product});
        if (u.kind == ChannelUse::DigitalInput)
            inputs.push_back({u.function, u.product});
    }
    EXPECT_EQ(outputs, (std::vector<std::pair<int, int>>{{2, -1}, {3, -1}, {7, 0}, {7, 1}, {7, 2}}));
    EXPECT_EQ(inputs, (std::vector<std::pair<int, int>>{{12, 0}, {12, 1}, {12, 2}}));
    // A block valve answer left from an earlier sequential type does not follow the arm.
    s.arms[0].type = 1;
    EXPECT_EQ(Points(ChannelHandOut(s), ChannelUse::DigitalOutput), (std::vector<int>{3, 4}));
    EXPECT_TRUE(Points(ChannelHandOut(s), ChannelUse::DigitalInput).empty());
}

TEST(ChannelHandOut, BoardInjectorsAreNumberedFromFive)
{
    Sheet s;
    s.additiveBoards = 1;
    s.arms[0].type = 1;
    s.arms[0].injectors = 2;
    s.injectors[0].type = InjectorTypeList::kBoard;
    s.injectors[1].type = InjectorTypeList::kMetered;
    std::vector<std::pair<int, int>> injectorCodes;
    const ChannelHandOut h(s);
    for (const CodeWrite& w : h.Writes())
        if (w.directory == CDirectory::System && w.code >= 810)
            injectorCodes.push_back({w.code, *w.number});
    EXPECT_EQ(injectorCodes, (std::vector<std::pair<int, int>>{{810, 7}, {811, 0}, {822, 8}, {823, 0}}));
}
