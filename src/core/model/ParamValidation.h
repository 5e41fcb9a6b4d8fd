#pragma once

#include <optional>
#include <string>

namespace velquist {

class CParam;

// The checks the value edit dialog makes when OK is pressed, as plain functions so that the
// window, the CLI and tests share them. Each returns the value to store, or the message that
// refuses it.
class ParamValidation {
public:
    struct Result {
        bool ok = false;
        std::string value; // the value to store (normalised, e.g. the time letter upper-cased)
        std::string message; // why it was refused
    };

    static Result Validate(const CParam& param, const std::string& text);

    // Text values: at most the integer part of maximum characters (bytes in the code page).
    static Result ValidateText(const CParam& param, const std::string& text);
    // "HH:MMT" with T = A, P or M; the letter is upper-cased in the returned value.
    static Result ValidateTimeString(const std::string& text);
    // Numbers: text that is not one decimal number (blanks around it allowed, a decimal
    // value's last comma read as its point) is refused with the range message; an empty field counts as 0. Then refused at or above 1e+39 and at or
    // below -1e+38, and checked as a single-precision value against minimum and maximum.
    static Result ValidateNumber(const CParam& param, const std::string& text);

    // The one text code that holds a time of day.
    static bool IsTimeStringCode(const CParam& param);

    // The help context number of the edit dialog: directory type x 1000 + code + 10000.
    static int HelpContext(int directoryType, int code);
    // "%s %0*.*d - %s": directory display name, the code in 3 digits (2 with per-instance
    // sections), and the definition name without its leading code number.
    static std::string DialogTitle(const std::string& directoryDisplayName, int code, const std::string& name,
                                   bool perInstanceSections);
};

} // namespace velquist
