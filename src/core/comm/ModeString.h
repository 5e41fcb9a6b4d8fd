#pragma once

#include "comm/Dcb.h"

#include <string>
#include <string_view>

namespace velquist {

// The line-settings text stored per port in the settings file: "baud,parity letter,data bits,
// stop bits", for example "38400,N,8,1". Also read: the keyword form
// "baud=9600 parity=N data=8 stop=1". Fields left out keep the values already in the DCB.
class ModeString {
public:
    static constexpr const char* kDefault = "38400,N,8,1";

    // False, with `dcb` unchanged, for anything but these two forms with a positive baud
    // rate, a parity letter of "NOEMS" (either case), 7 or 8 data bits and 1, 1.5 or 2 stop
    // bits.
    static bool Parse(std::string_view text, Dcb& dcb);
    static std::string Format(const Dcb& dcb);
};

} // namespace velquist
