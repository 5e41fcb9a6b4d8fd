#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace velquist::sim {

// One firmware revision and the signature its "GP" reply carries.
struct SignatureRow {
    double revision;
    std::uint32_t signature;
};

// The firmware signatures of every known revision, of the controller and of the display
// terminal.
class SignatureTable {
public:
    static std::span<const SignatureRow> Controller();
    static std::span<const SignatureRow> DisplayTerminal();

    // The signature of `revision` in `rows` (revisions compare to two decimals).
    static std::optional<std::uint32_t> Find(std::span<const SignatureRow> rows, double revision);
};

} // namespace velquist::sim
