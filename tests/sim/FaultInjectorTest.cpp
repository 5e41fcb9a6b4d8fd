/*
 * Checks FaultInjector, which takes noise, drop and bad-check rates plus a seed. It returns a
 * reply unchanged, with its check byte spoiled, with noise before it, or as std::nullopt when
 * dropped. Rates of 0 leave replies alone, and rates of 1 make a fault certain. Two injectors with
 * the same settings and seed produce the same faults reply after reply.
 */
#include "FaultInjector.h"
#include "FrameBuilder.h"
#include "FrameParser.h"

#include <gtest/gtest.h>

using namespace velquist::sim;

namespace {

using Bytes = std::vector<std::uint8_t>;

FaultSettings Faults(double noise, double drop, double badCheck)
{
    FaultSettings f;
    f.noise = noise;
    f.drop = drop;
    f.badCheck = badCheck;
    return f;
}

} // namespace

TEST(FaultInjectorTest, NoFaultsLeaveTheReplyAlone)
{
    FaultInjector faults(Faults(0, 0, 0), 1);
    const Bytes reply = FrameBuilder::MinicomputerText(1, "LO");
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(faults.Apply(reply, LineProtocol::Minicomputer), reply);
}

TEST(FaultInjectorTest, DroppedReplyIsNotSent)
{
    FaultInjector faults(Faults(1, 1, 1), 1);
    // With every rate at 1 the drop wins: nothing is returned, even for a Terminal reply.
    EXPECT_EQ(faults.Apply(FrameBuilder::Terminal(1, "LO"), LineProtocol::Terminal), std::nullopt);
}

TEST(FaultInjectorTest, BadCheckSpoilsOnlyTheMinicomputerCheckByte)
{
    FaultInjector faults(Faults(0, 0, 1), 7);
    const Bytes mini = FrameBuilder::MinicomputerText(1, "PV SY 111 0");
    for (int i = 0; i < 20; ++i) {
        auto out = faults.Apply(mini, LineProtocol::Minicomputer);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->size(), mini.size());
        // The check byte is second to last, just before the 7F trailer; it must change while every
        // other byte stays the same.
        EXPECT_NE((*out)[mini.size() - 2], mini[mini.size() - 2]);
        EXPECT_TRUE(std::equal(mini.begin(), mini.end() - 2, out->begin()));
        EXPECT_EQ(out->back(), 0x7F);
        FrameParser parser;
        auto frames = parser.Feed(*out);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_FALSE(frames[0].checkOk);
    }
    const Bytes terminal = FrameBuilder::Terminal(1, "LO");
    // A Terminal reply has no check byte, so a bad-check rate of 1 leaves it untouched.
    EXPECT_EQ(faults.Apply(terminal, LineProtocol::Terminal), terminal);
}

TEST(FaultInjectorTest, NoiseComesBeforeTheReplyAndHoldsNoStartByte)
{
    FaultInjector faults(Faults(1, 0, 0), 3);
    for (const Bytes& reply : {FrameBuilder::Terminal(2, "GP 34B21A75"), FrameBuilder::MinicomputerText(2, "LO")}) {
        for (int i = 0; i < 50; ++i) {
            // Noise is added whatever protocol is named, so the Minicomputer frame is passed with
            // LineProtocol::Terminal as well.
            auto out = faults.Apply(reply, LineProtocol::Terminal);
            ASSERT_TRUE(out);
            ASSERT_GT(out->size(), reply.size());
            // Comparing from the back checks that the whole reply sits unchanged at the end of the
            // output.
            EXPECT_TRUE(std::equal(reply.rbegin(), reply.rend(), out->rbegin()));
            // The noise may hold neither STX nor '*', the bytes that start a frame.
            for (std::size_t k = 0; k < out->size() - reply.size(); ++k)
                EXPECT_TRUE((*out)[k] != 0x02 && (*out)[k] != '*');
        }
    }
}

TEST(FaultInjectorTest, SameSeedSameFaults)
{
    const FaultSettings settings = Faults(0.5, 0.3, 0.5);
    FaultInjector a(settings, 99), b(settings, 99);
    const Bytes reply = FrameBuilder::MinicomputerText(1, "PV CF 001 1");
    int dropped = 0;
    for (int i = 0; i < 200; ++i) {
        auto x = a.Apply(reply, LineProtocol::Minicomputer);
        EXPECT_EQ(x, b.Apply(reply, LineProtocol::Minicomputer));
        dropped += !x;
    }
    // A rate is a rate: some dropped, most not.
    EXPECT_GT(dropped, 20);
    // A drop rate of 0.3 over 200 replies expects about 60. The bounds 20 and 120 allow chance
    // variation, yet a rate acting as 0 or as 1 would fail.
    EXPECT_LT(dropped, 120);
}
