/*
 * Checks that DeviceErrors::Text turns a device error code into its message. Codes inside any of
 * four tables get their table text: 0 to 40, 90 to 100, 8000 to 802F hex and C000 to C007 hex.
 * Every other code gets an "Unknown Error" text.
 */
#include "comm/DeviceErrors.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(DeviceErrors, FourTablesAndAFallback)
{
    struct Case {
        std::uint32_t error;
        const char* text;
    } cases[] = {
        {0, "Invalid Command"},
        {3, "Value out of Range"},
        {24, "Must be in Program Mode"},
        {40, "LAST_NOXX"},
        {41, "Unknown Error (NO41)"},
        {89, "Unknown Error (NO89)"},
        {90, "Minicomputer Protocol Required"},
        {95, "Security Access Not Available"},
        {100, "LAST_NO9X"},
        {101, "Unknown Error (NO101)"},
        {0x7FFF, "Unknown Error (NO32767)"},
        {0x8000, "Empty Configuration"},
        {0x8006, "Bad CRC"},
        {0x802F, "LAST COMMSERV CRITICAL"},
        {0x8030, "Unknown Error (8030 hex)"},
        {0xBFFF, "Unknown Error (BFFF hex)"},
        {0xC000, "Internal Flash Error"},
        {0xC004, "Buffer Overrun"},
        {0xC007, "LAST COMMSERV FATAL"},
        {0xC008, "Unknown Error (C008 hex)"},
        {0xFFFFFFFF, "Unknown Error (FFFFFFFF hex)"},
    };
    // Just past a table, codes below 8000 hex fall back to decimal with an NO prefix (7FFF gives
    // NO32767), and codes from 8000 hex up fall back to bare upper-case hex. So each table edge is
    // tried on both sides.
    for (const auto& c : cases)
        EXPECT_EQ(DeviceErrors::Text(c.error), c.text) << std::hex << c.error;
}
