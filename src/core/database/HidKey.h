#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velquist {

// The key of a 26-bit HID card: nine hexadecimal digits "%03.3X%02.2X%04.4X" made of the
// extended code, the facility code and the card number. The extended code is 2 plus the even
// parity of the facility code's eight bits and the card number's top four bits, so it is
// recomputed from the other two, never read from a key.
class HidKey {
public:
    // What the HID entry starts from when the key field is empty.
    static constexpr const char* kDefaultKey = "002070000";
    static constexpr int kMaxFacility = 255;
    static constexpr int kMaxCard = 65535;

    int extended = 2;
    int facility = 0;
    int card = 0;

    // The parity rule above; `facility` and `card` are taken as 8 and 16 bits.
    static int ExtendedCode(int facility, int card);
    // The key of a facility code (0..255) and card number (0..65535).
    static std::string Build(int facility, int card);
    // A key read back: the facility code from characters 3..4, the card number from
    // characters 5 onward (hexadecimal), the extended code recomputed. A part whose
    // characters are missing or not hexadecimal reads as 0; a card number too large for the
    // dialog keeps its value, so the dialog's range check names it.
    static HidKey Decode(std::string_view key);
    // The card number of a key (characters 5 onward, hexadecimal), as the list's "HID #"
    // column shows it; nothing when there are no such characters, when they are not all
    // hexadecimal digits or when they do not fit in 32 bits.
    static std::optional<unsigned long> CardNumber(std::string_view key);
};

} // namespace velquist
