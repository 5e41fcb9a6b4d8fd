#pragma once

#include <cstdint>
#include <optional>

namespace velquist {

// The firmware signatures a device returns for "GP", and the revisions they stand for.
class FirmwareSignatures {
public:
    // The controller revision of a signature (model 7), or nothing.
    static std::optional<float> ControllerRevision(std::uint32_t signature);
    // The display-terminal revision of a signature (model 8), or nothing.
    static std::optional<float> DisplayTerminalRevision(std::uint32_t signature);
};

} // namespace velquist
