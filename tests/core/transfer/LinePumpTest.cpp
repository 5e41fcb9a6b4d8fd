#include "comm/ComPort.h"
#include "transfer/LinePump.h"

#include "../comm/CommTestSupport.h"

#include <gtest/gtest.h>

using namespace velquist;
using velquist::test::CaptionUi;
using velquist::test::MemoryLine;
using velquist::test::MemoryStream;
using velquist::test::RecordingProgress;

namespace {

struct LinePumpTest : ::testing::Test {
    std::shared_ptr<MemoryLine> line = std::make_shared<MemoryLine>();
    CaptionUi ui;
    Dcb dcb = [] {
        Dcb d;
        d.BaudRate = 38400;
        d.ByteSize = 8;
        return d;
    }();
    ComPort port{1, dcb, std::make_unique<MemoryStream>(line), ui};
    RecordingProgress progress;

    void Send() { ASSERT_EQ(port.Write("PV 01 001\n", 0), 10u); }
};

} // namespace

// One pump per record either way: during the request's line time when a request went out,
// else at the step.
TEST_F(LinePumpTest, PumpsOncePerRecordWhileTheRequestIsOnTheLine)
{
    LinePump pump(port, &progress);
    Send();
    EXPECT_EQ(progress.pumps, 1);
    EXPECT_TRUE(pump.Step());
    EXPECT_EQ(progress.pumps, 1); // the line's pump stands for this record's
    EXPECT_TRUE(pump.Step());
    EXPECT_EQ(progress.pumps, 2); // a record with nothing sent pumps at its step
    Send();
    Send(); // two writes of one record: each handles what has come in meanwhile
    EXPECT_EQ(progress.pumps, 4);
    EXPECT_TRUE(pump.Step());
    EXPECT_EQ(progress.pumps, 4);
}

TEST_F(LinePumpTest, ACancelDuringTheLineTimeEndsTheRecordsStep)
{
    progress.cancelAfterPumps = 1;
    LinePump pump(port, &progress);
    Send();
    EXPECT_FALSE(pump.Step());
}

// A transfer inside another (a nested read) pumps through its own window and leaves the
// outer one's pump in place when it ends; after the last one the line pumps nothing.
TEST_F(LinePumpTest, NestedPumpsRestoreTheOuterOneAndNoneOutlivesItsTransfer)
{
    RecordingProgress inner;
    {
        LinePump outer(port, &progress);
        {
            LinePump nested(port, &inner);
            Send();
            EXPECT_EQ(inner.pumps, 1);
            EXPECT_EQ(progress.pumps, 0);
        }
        Send();
        EXPECT_EQ(progress.pumps, 1);
        EXPECT_EQ(inner.pumps, 1);
    }
    Send();
    EXPECT_EQ(progress.pumps, 1);
    EXPECT_FALSE(port.GetLineWait());
}

// Without a progress window (the command line's quiet runs) nothing is installed or pumped.
TEST_F(LinePumpTest, WithoutAProgressNothingPumps)
{
    LinePump pump(port, nullptr);
    EXPECT_FALSE(port.GetLineWait());
    Send();
    EXPECT_TRUE(pump.Step());
}
