/*
 * Checks CharacterSet's fixed tables. It covers the list text and display font face for each
 * index, and single-byte to Unicode mapping in both directions for spot values. It also covers
 * whole-text conversion between a code page and UTF-8, including replacement of characters that
 * cannot be mapped.
 */
#include "text/CharacterSet.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(CharacterSet, ListTextsAndFontFaces)
{
    EXPECT_EQ(CharacterSet::ListText(0), "Default  (1252 - ISO Latin-1)");
    EXPECT_EQ(CharacterSet::ListText(4), "Greek (1253)");
    // Index 5 is past the list and gives an empty text.
    EXPECT_EQ(CharacterSet::ListText(5), "");
    // Out-of-range indexes 5 and -1 both fall back to the face of index 0.
    const std::pair<int, const char*> faces[] = {
        {0, "KRT Bold"},
        {1, "KRT 866 Bold (DOS Cyrillic)"},
        {2, "KRT 1251 Bold (Cyrillic)"},
        {3, "KRT 1250 Bold (Central Europe)"},
        {4, "KRT 1253 Bold (Greek)"},
        {5, "KRT Bold"},
        {-1, "KRT Bold"},
    };
    for (auto [index, face] : faces)
        EXPECT_EQ(CharacterSet::DisplayFontFace(index), face) << index;
}

TEST(CharacterSet, CodePageSpotValues)
{
    struct Case {
        int index;
        std::uint8_t byte;
        char32_t unicode;
    };
    const Case cases[] = {
        {0, 0xC0, U'\u00C0'}, {2, 0xC0, U'\u0410'}, {0, 0x80, U'\u20AC'}, {0, 0x81, U'\u0081'}, {1, 0x80, U'\u0410'},
        {1, 0xB0, U'\u2591'}, {1, 0xFF, U'\u00A0'}, {3, 0x8A, U'\u0160'}, {3, 0xA5, U'\u0104'}, {4, 0xC1, U'\u0391'},
        {4, 0xA2, U'\u0386'}, {2, 0xB8, U'\u0451'}, {0, 0x41, U'A'},      {9, 0xC0, U'\u00C0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " byte " << int(c.byte));
        EXPECT_EQ(CharacterSet::ToUnicode(c.index, c.byte), c.unicode);
        // Index 9 decodes the way index 0 does, so its reverse mapping is checked against page 0.
        EXPECT_EQ(CharacterSet::FromUnicode(c.index == 9 ? 0 : c.index, c.unicode), c.byte);
    }
}

TEST(CharacterSet, TextRoundTripAndReplacement)
{
    const std::string russian = "\xCF\xF0\xE8\xE2\xE5\xF2"; // "Привет" in 1251
    const std::string utf8 = CharacterSet::DecodeToUtf8(2, russian);
    EXPECT_EQ(utf8, "Привет");
    EXPECT_EQ(CharacterSet::EncodeFromUtf8(2, utf8), russian);
    EXPECT_EQ(CharacterSet::EncodeFromUtf8(0, utf8), "??????") << "Latin-1 has no Cyrillic letters";
    // The literal is split so that b is not read as a further hex digit of the \xFF escape.
    EXPECT_EQ(CharacterSet::EncodeFromUtf8(0, "a\xFF"
                                              "b"),
              "a?b")
        << "malformed UTF-8 is one unknown character";
}
