// The wizard's outcome in a configuration document: Cancel changes only the port; Finish
// writes the port, the addresses and every code the document has, and names the others.
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/ChannelHandOut.h"
#include "wizard/ConfigurationWriter.h"
#include "wizard/HandOutSummary.h"

#include "DocumentFixture.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

// Two arms: a straight one and a side-stream one with an analog valve on its second meter.
CTV3PropertySheet TwoArms()
{
    CTV3PropertySheet s;
    s.port = 4;
    s.arms[0].type = 1;
    s.arms[0].address = 11;
    s.arms[1].type = 7;
    s.arms[1].address = 12;
    s.arms[1].meters[1].valve = CTV3PropertySheet::AnalogValve;
    return s;
}

} // namespace

TEST(ConfigurationWriter, CancelChangesOnlyThePort)
{
    test::DocumentFixture fixture;
    auto doc = fixture.NewDocument();
    auto before = doc->Save();
    ConfigurationWriter::WriteCancel(*doc);
    auto after = doc->Save();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Port(), 1);
    // The port is the four bytes at 74; everything else is the same.
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + 74, after.begin() + 78),
              (std::vector<std::uint8_t>{1, 0, 0, 0}));
    std::fill(before.begin() + 74, before.begin() + 78, 0);
    std::fill(after.begin() + 74, after.begin() + 78, 0);
    EXPECT_EQ(before, after);
}

TEST(ConfigurationWriter, FinishWritesWhatTheDocumentHoldsAndNamesTheRest)
{
    test::DocumentFixture fixture;
    auto doc = fixture.NewDocument();
    const CTV3PropertySheet sheet = TwoArms();
    const auto missing = ConfigurationWriter::WriteResult(sheet, *doc);

    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Port(), 4);
    EXPECT_EQ(doc->ArmAddresses(), (std::array<int, 6>{11, 12, 0, 0, 0, 0}));
    auto value = [&](int dir, int code, int index = 0) { return doc->FindParam(dir, code)->Value(std::size_t(index)); };
    EXPECT_EQ(value(CDirectory::Config, 1), "2");
    EXPECT_EQ(value(CDirectory::Config, 2), "0");
    EXPECT_EQ(value(CDirectory::Config, 3), "1");
    EXPECT_EQ(value(CDirectory::Config, 4), "3");
    EXPECT_EQ(value(CDirectory::Config, 5), "2");
    EXPECT_EQ(value(CDirectory::Meter, 201, 0), "0");
    EXPECT_EQ(value(CDirectory::Meter, 201, 7), "2"); // arm 2 meter 2: the analog valve
    EXPECT_EQ(value(CDirectory::Config, 301), ""); // input 0 is handed out last

    // The fixture's definitions hold few of the codes: the others are named, in writing order.
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(missing[0], "System 701");
    EXPECT_EQ(missing[1], "System 702");
    EXPECT_EQ(missing[2], "Config 20");
    const std::size_t written = 5 + 3; // Config 1..5, Meter 201 of three meters
    EXPECT_EQ(missing.size(), ChannelHandOut(sheet).Writes().size() - written);
}

TEST(ConfigurationWriter, SummaryNamesFunctionsFromTheDefinitions)
{
    test::DocumentFixture fixture;
    auto doc = fixture.NewDocument();
    CTV3PropertySheet s;
    s.arms[0].type = 1;
    s.alarm = true;
    // Without option texts the function shows by number.
    const auto lines = HandOutSummary::Lines(ChannelHandOut(s), doc.get());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].channel, "Pulse Input 1");
    EXPECT_EQ(lines[0].function, "Meter Pulses");
    EXPECT_EQ(lines[0].where, "Arm 1 Meter 1");
    EXPECT_EQ(lines[1].channel, "Digital Output 4");
    EXPECT_EQ(lines[1].function, "Function 2");
    EXPECT_EQ(lines[4].channel, "Digital Output 7");
    EXPECT_EQ(lines[4].where, "");
    EXPECT_EQ(HandOutSummary::Text({lines[0], lines[4]}), "Pulse Input 1     Meter Pulses  Arm 1 Meter 1\n"
                                                          "Digital Output 7  Function 4\n");
}
