#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velquist {

class CTranslation;

// The translation as the controller holds it, the same bytes both ways:
//   0   30  name, NUL-terminated (at most 29 characters), NUL-padded
//   30   2  character set, most significant byte first
//   32      texts 0..4133, each followed by a 0 byte
//   L-1  1  one more 0 byte (in a dumped image)
// The CRC-32 of a transfer covers exactly these L bytes.
class TranslationImage {
public:
    static constexpr std::size_t kNameField = 30;
    static constexpr std::size_t kHeaderSize = 32;
    // A text goes whole into one block of at most 507 bytes after the 5-byte head, with its
    // terminator: longer texts cannot reach the controller.
    static constexpr std::size_t kMaxTextLength = 501;
    // The image of a translation whose texts are all empty.
    static constexpr std::size_t kEmptyImageSize = kHeaderSize + 4134 + 1;

    // Why `doc` cannot be sent (the text to show), or nothing: a text longer than the
    // controller takes, or one holding a 0 byte (which would end it early and shift every
    // later literal).
    static std::optional<std::string> Refusal(const CTranslation& doc);

    // The dumped image: header, the literals' texts and the extra 0 byte.
    static std::vector<std::uint8_t> Build(const CTranslation& doc);
    // The 32 header bytes alone.
    static std::vector<std::uint8_t> Header(const CTranslation& doc);

    // Takes name, character set and texts 0..4133 from an image; bytes after the last text
    // are not looked at. False when the image is too short for the header or holds fewer
    // terminated texts than the controller has literals; the outputs are then unchanged.
    struct Content {
        std::string name;
        std::int32_t characterSet = 0;
        std::vector<std::string> texts; // 4134
    };
    static std::optional<Content> Parse(std::span<const std::uint8_t> image);
};

} // namespace velquist
