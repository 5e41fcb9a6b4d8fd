/*
 * Checks the port settings dialog's model: its fixed baud and data/parity lists, how a Dcb picks
 * the initial rows, and how Apply writes the rows back into a Dcb.
 */
#include "comm/CommDlgModel.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(CommDlgModel, ListsAndTitle)
{
    EXPECT_EQ(CommDlgModel::Title("COM1"), "Settings for COM1");
    EXPECT_STREQ(CommDlgModel::BaudNames()[0], "600");
    EXPECT_STREQ(CommDlgModel::BaudNames()[6], "38400");
    const auto& rows = CommDlgModel::DataParityEntries();
    EXPECT_STREQ(rows[1].text, "7 Bits Odd ");
    EXPECT_STREQ(rows[4].text, "8 Bits Odd ");
    EXPECT_STREQ(rows[6].text, "8 Bits None (2 stop bits)");
}

TEST(CommDlgModel, Preselection)
{
    // Rates outside the list select the last row, 38400; with 8 bits, mark and space parity select
    // the no-parity rows, 3 for one stop bit and 6 for two, while even parity with two stop bits
    // still gives row 5.
    struct Case {
        Dcb dcb;
        int baud;
        int dataParity;
    } cases[] = {
        {{38400, 8, Dcb::NoParity, Dcb::OneStopBit}, 6, 3},    {{38400, 8, Dcb::NoParity, Dcb::TwoStopBits}, 6, 6},
        {{600, 7, Dcb::NoParity, Dcb::TwoStopBits}, 0, 0},     {{1200, 7, Dcb::OddParity, Dcb::OneStopBit}, 1, 1},
        {{19200, 8, Dcb::EvenParity, Dcb::TwoStopBits}, 5, 5}, {{9600, 8, Dcb::MarkParity, Dcb::OneStopBit}, 4, 3},
        {{9600, 8, Dcb::SpaceParity, Dcb::TwoStopBits}, 4, 6}, {{115200, 8, Dcb::NoParity, Dcb::OneStopBit}, 6, 3},
        {{14400, 7, Dcb::EvenParity, Dcb::OneStopBit}, 6, 2},
    };
    for (const auto& c : cases) {
        CommDlgModel m(c.dcb);
        EXPECT_EQ(m.baudSelection, c.baud) << c.dcb.BaudRate;
        EXPECT_EQ(m.dataParitySelection, c.dataParity) << c.dcb.BaudRate;
    }
    EXPECT_STREQ(CommDlgModel::BaudNames()[CommDlgModel({115200, 8, 0, 0}).baudSelection], "38400");
}

TEST(CommDlgModel, ApplyWritesTheSelections)
{
    Dcb dcb{115200, 7, Dcb::MarkParity, Dcb::OneStopBit};
    CommDlgModel m(dcb);
    m.baudSelection = 2;
    m.dataParitySelection = 6;
    // Apply overwrites all four fields, so the 115200 rate and mark parity are gone after the
    // first call; row 1 then gives 7 bits, odd parity and one stop bit.
    m.Apply(dcb);
    EXPECT_EQ(dcb, (Dcb{2400, 8, Dcb::NoParity, Dcb::TwoStopBits}));
    m.dataParitySelection = 1;
    m.Apply(dcb);
    EXPECT_EQ(dcb, (Dcb{2400, 7, Dcb::OddParity, Dcb::OneStopBit}));
}
