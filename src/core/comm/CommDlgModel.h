#pragma once

#include "comm/Dcb.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velquist {

// What the line-settings dialog shows and does, without the window: a list of rates and a
// list of data/parity choices, preselected from a DCB and written back into it on OK.
class CommDlgModel {
public:
    struct DataParity {
        const char* text;
        std::uint8_t byteSize;
        std::uint8_t parity;
        std::uint8_t stopBits; // stop-bit code
    };
    static constexpr int kCount = 7;

    // "Settings for COM1"
    static std::string Title(std::string_view portName);
    static const std::array<const char*, kCount>& BaudNames();
    static const std::array<DataParity, kCount>& DataParityEntries();

    explicit CommDlgModel(const Dcb& dcb);

    int baudSelection = 6;
    int dataParitySelection = 3;

    // Writes the selections into `dcb` (the dialog's OK).
    void Apply(Dcb& dcb) const;
};

} // namespace velquist
