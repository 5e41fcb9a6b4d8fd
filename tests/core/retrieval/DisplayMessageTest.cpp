/*
 * Tests the display text of a controller reply. ParseDisplay requires the request's echo and a
 * blank, then a line count, a two-digit width and exactly count times width characters, which it
 * cuts into lines. FormatDisplay builds the same layout, and the key table backs IsKey and
 * KeyRequest.
 */
#include "retrieval/DisplayMessage.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(DisplayMessage, ReadsTheDisplayOfARefreshAndOfAKeyPress)
{
    // Four lines of width 05 split the 20 text characters into four five-character lines, and an
    // all-blank line is kept as five spaces.
    const auto four = DisplayMessage::ParseDisplay("DR 4 05 ARM 1READY12345     ", "DR");
    ASSERT_TRUE(four);
    EXPECT_EQ(*four, (std::vector<std::string>{"ARM 1", "READY", "12345", "     "}));

    const auto key = DisplayMessage::ParseDisplay("KP EN 2 03 OK!\xC4\xD6\xDC", "KP EN");
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, (std::vector<std::string>{"OK!", "\xC4\xD6\xDC"})) << "code-page characters pass";

    // Each line is cut or padded to the width: the long line keeps "TOO L", and X gets four
    // blanks.
    EXPECT_EQ(DisplayMessage::FormatDisplay({"ARM 1", "TOO LONG LINE", "X"}, 5), "3 05 ARM 1TOO LX    ");
}

TEST(DisplayMessage, RefusesRepliesThatDoNotFit)
{
    struct Case {
        const char* what;
        std::string reply;
        const char* request;
    };
    // Counts of 0 and 5 and widths of 0 and 41 are refused, as is any control character in the
    // text.
    const Case cases[] = {
        {"a refusal", "NO05", "DR"},
        {"the answer to another request", "KP 1 1 03 abc", "KP 2"},
        {"a refresh answered as a key", "KP 1 1 03 abc", "DR"},
        {"only the echo", "DR", "DR"},
        {"counts cut short", "DR 1 0", "DR"},
        {"text shorter than announced", "DR 2 05 ARM 1READ", "DR"},
        {"text longer than announced", "DR 1 05 ARM 1+", "DR"},
        {"no lines", "DR 0 05 ", "DR"},
        {"five lines", "DR 5 01 abcde", "DR"},
        {"no width", "DR 1 00 ", "DR"},
        {"too wide", "DR 1 41 " + std::string(41, 'x'), "DR"},
        {"a letter for a count", "DR x 05 ARM 1", "DR"},
        {"no blank after the request", "DRX1 05 ARM 1", "DR"},
        {"a control character", "DR 1 05 AR\x03M1", "DR"},
        {"a line break", "DR 1 05 AR\nM1", "DR"},
        {"an empty request", "DR 1 01 a", ""},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DisplayMessage::ParseDisplay(c.reply, c.request)) << c.what;
}

TEST(DisplayMessage, Keys)
{
    // Names are matched whole, so an empty name is no key; a request is KP, a blank and the name.
    EXPECT_EQ(DisplayMessage::Keys().size(), 16u);
    EXPECT_TRUE(DisplayMessage::IsKey("EN"));
    EXPECT_TRUE(DisplayMessage::IsKey("7"));
    EXPECT_FALSE(DisplayMessage::IsKey("F5"));
    EXPECT_FALSE(DisplayMessage::IsKey(""));
    EXPECT_EQ(DisplayMessage::KeyRequest("CL"), "KP CL");
}
