/*
 * Checks ModeString::Parse and ModeString::Format. Parse reads either a comma list of rate, parity
 * letter, data bits and stop bits, or key=value words, and Format writes the comma form. Parse
 * returns false and leaves the Dcb as it was on any bad or unknown field. Fields the text omits
 * keep their earlier values.
 */
#include "comm/ModeString.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(ModeString, Parse)
{
    const Dcb start{4800, 7, Dcb::OddParity, Dcb::TwoStopBits};
    struct Case {
        const char* text;
        bool ok;
        Dcb dcb; // when ok
    } cases[] = {
        {"38400,N,8,1", true, {38400, 8, Dcb::NoParity, Dcb::OneStopBit}},
        {"9600,E,7,2", true, {9600, 7, Dcb::EvenParity, Dcb::TwoStopBits}},
        {"600,o,8,1", true, {600, 8, Dcb::OddParity, Dcb::OneStopBit}},
        {"1200,M,7,1.5", true, {1200, 7, Dcb::MarkParity, Dcb::One5StopBits}},
        {" 19200 , S , 8 , 1 ", true, {19200, 8, Dcb::SpaceParity, Dcb::OneStopBit}},
        {"115200,N,8,1", true, {115200, 8, Dcb::NoParity, Dcb::OneStopBit}},
        {"2400", true, {2400, 7, Dcb::OddParity, Dcb::TwoStopBits}},
        {"2400,E", true, {2400, 7, Dcb::EvenParity, Dcb::TwoStopBits}},
        {"baud=9600 parity=N data=8 stop=1", true, {9600, 8, Dcb::NoParity, Dcb::OneStopBit}},
        {"BAUD=1200  Parity=e", true, {1200, 7, Dcb::EvenParity, Dcb::TwoStopBits}},
        {"", false, {}},
        {"   ", false, {}},
        {"fast", false, {}},
        {"0,N,8,1", false, {}},
        {"-9600,N,8,1", false, {}},
        {"99999999999,N,8,1", false, {}},
        {"9600,X,8,1", false, {}},
        {"9600,NO,8,1", false, {}},
        {"9600,N,6,1", false, {}},
        {"9600,N,8,3", false, {}},
        {"9600,N,8,1,x", false, {}},
        {"9600,,8,1", false, {}},
        {"9600,N,8,1 junk", false, {}},
        {"baud=9600 xon=on", false, {}},
        {"baud=9600 parity", false, {}},
        {"=9600", false, {}},
    };
    for (const auto& c : cases) {
        // Every case starts from the same non-default Dcb. A failed parse therefore shows up as
        // unchanged, and "2400" shows that data bits, parity and stop bits were carried over from
        // `start`.
        Dcb dcb = start;
        EXPECT_EQ(ModeString::Parse(c.text, dcb), c.ok) << c.text;
        EXPECT_EQ(dcb, c.ok ? c.dcb : start) << c.text;
    }
}

TEST(ModeString, Format)
{
    EXPECT_EQ(ModeString::Format({38400, 8, Dcb::NoParity, Dcb::OneStopBit}), "38400,N,8,1");
    EXPECT_EQ(ModeString::Format({600, 7, Dcb::SpaceParity, Dcb::TwoStopBits}), "600,S,7,2");
    // Format writes One5StopBits as 2, so that setting does not survive a Format and Parse round
    // trip.
    EXPECT_EQ(ModeString::Format({1200, 7, Dcb::MarkParity, Dcb::One5StopBits}), "1200,M,7,2");
    Dcb back;
    ASSERT_TRUE(ModeString::Parse(ModeString::Format({9600, 7, Dcb::EvenParity, Dcb::TwoStopBits}), back));
    EXPECT_EQ(back, (Dcb{9600, 7, Dcb::EvenParity, Dcb::TwoStopBits}));
}
