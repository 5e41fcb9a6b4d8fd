#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velquist {

class CDatabase;

// The driver database as the controller holds it: every record in order, each followed by a
// 0 byte, then one more 0 byte. Its length L is Σ(length of record + 1) + 1, and its CRC-32
// covers exactly these L bytes.
namespace DatabaseImage {

std::vector<std::uint8_t> Build(const CDatabase& doc);
std::size_t Length(const CDatabase& doc);

// Adds the image's records to `doc` in sorted position: the 0-terminated texts from the
// start up to the first empty one or the end of the image (a last text without its 0 ends
// there). A record the file could not hold again (over 255 characters, or with a CR or LF
// in it) refuses the image with `message`, and then nothing is added.
bool Parse(std::span<const std::uint8_t> image, CDatabase& doc, std::string& message);

} // namespace DatabaseImage

} // namespace velquist
