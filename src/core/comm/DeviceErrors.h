#pragma once

#include <cstdint>
#include <string>

namespace velquist {

// The controller's error numbers and their texts: the numbers of "NOxx" replies (0..40 and
// 90..100) and the status words of binary replies (critical 8000..802F hex, fatal C000..C007
// hex).
class DeviceErrors {
public:
    static std::string Text(std::uint32_t error);
};

} // namespace velquist
