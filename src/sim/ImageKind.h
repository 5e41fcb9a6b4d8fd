#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velquist::sim {

// What tells one binary image kind (equation set, report, translation, driver database) from
// another on the controller's side: its request functions, how a write announces its length
// and carries its CRC-32, the size of a read slice and the largest image it keeps.
//
// Reading: "SV " + readFunction + block number (u16). Block 0 answers with the image's size
// and CRC-32 (u32 each, most significant byte first); block n answers with the n-th slice.
//
// Writing: blocks of writeFunction carry the image bytes. With `initiate` a block without
// data starts the write (and a block before it is out of sequence). With lengthFirst the
// first data block starts with the image's size (lengthSize bytes after lengthSkip others)
// and, without a final function, the four bytes after that many image bytes are its CRC-32.
// With a finalFunction, a packet of that function ends the image instead: its bytes before
// the last four are the image's last bytes (for a one-byte function, the function byte is the
// first of them, as "SV " 00 + CRC ends an equation set with its 00), the last four its
// CRC-32; with lengthFirst they must complete the announced size exactly.
struct ImageKind {
    std::string name; // also the key of its state-file section
    std::uint16_t readFunction = 0;
    std::uint16_t writeFunction = 0;
    bool initiate = false;
    bool lengthFirst = true;
    std::size_t lengthSkip = 0;
    std::size_t lengthSize = 4;
    std::optional<std::uint16_t> finalFunction;
    std::size_t sliceSize = 500;
    std::size_t maxImage = 65000;
    std::vector<std::uint8_t> defaultImage; // what a fresh controller holds

    // How the kind's state-file section holds the image: {"image": "<hex>"} unless the kind
    // keeps it in a form a person can read and edit. `fromState` gives nothing, with `error`
    // set, for a section it cannot take.
    std::function<nlohmann::json(const std::vector<std::uint8_t>& image)> toState;
    std::function<std::optional<std::vector<std::uint8_t>>(const nlohmann::json& section, std::string& error)>
        fromState;
};

} // namespace velquist::sim
