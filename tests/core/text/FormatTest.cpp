#include "text/Format.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(Format, TextsOfEveryLengthComeOutWhole)
{
    // The stack buffer holds 255 characters and the end; longer texts take the second path.
    for (std::size_t length : {0u, 1u, 254u, 255u, 256u, 257u, 4000u}) {
        SCOPED_TRACE(length);
        const std::string word(length, 'x');
        EXPECT_EQ(Format("%s", word.c_str()), word);
        EXPECT_EQ(Format("<%s>%d", word.c_str(), 7), "<" + word + ">7");
    }
}
