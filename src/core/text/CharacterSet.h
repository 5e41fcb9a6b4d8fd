#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velquist {

// The five character sets of the controller's display. Documents store the index (signed
// 32-bit); texts for the controller are bytes in that code page.
class CharacterSet {
public:
    static constexpr int kCount = 5;

    // The drop-down list text of index 0..4 ("Default  (1252 - ISO Latin-1)" ...); empty for
    // other indexes.
    static std::string_view ListText(int index);
    // The display font face of the index; any index outside 0..4 uses "KRT Bold".
    static std::string_view DisplayFontFace(int index);
    // The Windows code page number of the index (1252 for indexes outside 0..4).
    static int CodePageNumber(int index);

    // Byte <-> Unicode in the code page of `index` (indexes outside 0..4 use 1252).
    static char32_t ToUnicode(int index, std::uint8_t byte);
    static std::optional<std::uint8_t> FromUnicode(int index, char32_t cp);

    // Controller bytes to UTF-8 text, and back; characters the code page lacks become
    // `replacement`.
    static std::string DecodeToUtf8(int index, std::string_view bytes);
    static std::string EncodeFromUtf8(int index, std::string_view utf8, char replacement = '?');
};

} // namespace velquist
