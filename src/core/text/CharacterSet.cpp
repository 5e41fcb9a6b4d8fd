/*
 * Converts between the five code pages and Unicode. kSets holds each index's list text, font face,
 * code page number and the table of code points for bytes 80..FF. entry() maps any out-of-range
 * index to index 0, so every lookup except ListText falls back to 1252. Decoding maps each byte
 * through ToUnicode and appends its UTF-8 form. Encoding reads UTF-8 one code point at a time and
 * searches the table for each.
 */
#include "text/CharacterSet.h"

#include "text/CodePageTables.h"

#include <array>

namespace velquist {

namespace {

struct Entry {
    std::string_view listText;
    std::string_view fontFace;
    int codePage;
    const char16_t* high;
};

// The array order is the index stored in documents, so reordering it changes how saved documents
// read.
const std::array<Entry, CharacterSet::kCount> kSets = {{
    {"Default  (1252 - ISO Latin-1)", "KRT Bold", 1252, kCodePage1252High},
    {"Cyrillic (866 - Russian DOS)", "KRT 866 Bold (DOS Cyrillic)", 866, kCodePage866High},
    {"Cyrillic (1251 - Russian Windows)", "KRT 1251 Bold (Cyrillic)", 1251, kCodePage1251High},
    {"East European (1250)", "KRT 1250 Bold (Central Europe)", 1250, kCodePage1250High},
    {"Greek (1253)", "KRT 1253 Bold (Greek)", 1253, kCodePage1253High},
}};

const Entry& entry(int index)
{
    // Out-of-range indexes, negative ones included, fall back to the first entry rather than
    // failing.
    return (index >= 0 && index < CharacterSet::kCount) ? kSets[std::size_t(index)] : kSets[0];
}

// Standard UTF-8 with one to four bytes; for example U+00E9 becomes 0xC0|(0xE9>>6) = 0xC3, then
// 0x80|(0xE9&0x3F) = 0xA9.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; a malformed byte is taken as one unknown character.
char32_t nextUtf8(std::string_view s, std::size_t& i)
{
    auto b = static_cast<unsigned char>(s[i++]);
    // The lead byte gives the number of continuation bytes; a lone continuation byte (80..BF) gets
    // 0 and is rejected on the next line.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (b >= 0x80 && extra == 0)
        return 0xFFFD;
    // The mask 0x3F >> extra keeps the lead byte's payload bits: 0x1F for two-byte, 0x0F for
    // three-byte and 0x07 for four-byte sequences.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A truncated sequence yields U+FFFD without consuming the offending byte, so that byte
        // starts the next sequence.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

} // namespace

std::string_view CharacterSet::ListText(int index)
{
    return (index >= 0 && index < kCount) ? kSets[std::size_t(index)].listText : std::string_view();
}

std::string_view CharacterSet::DisplayFontFace(int index) { return entry(index).fontFace; }

int CharacterSet::CodePageNumber(int index) { return entry(index).codePage; }

char32_t CharacterSet::ToUnicode(int index, std::uint8_t byte)
{
    // Bytes below 0x80 are ASCII in all five sets; only the upper half uses the table.
    return byte < 0x80 ? char32_t(byte) : char32_t(entry(index).high[byte - 0x80]);
}

std::optional<std::uint8_t> CharacterSet::FromUnicode(int index, char32_t cp)
{
    if (cp < 0x80)
        return std::uint8_t(cp);
    const char16_t* high = entry(index).high;
    // A linear search over 128 entries, where the first match wins; a code point not in the table,
    // such as U+FFFD from malformed input unless the table holds it, yields nothing.
    for (int i = 0; i < 128; ++i)
        if (char32_t(high[i]) == cp)
            return std::uint8_t(0x80 + i);
    return std::nullopt;
}

std::string CharacterSet::DecodeToUtf8(int index, std::string_view bytes)
{
    std::string out;
    // Each byte produces at least one UTF-8 byte, so the input size is a lower bound for the
    // reserve.
    out.reserve(bytes.size());
    for (char c : bytes)
        appendUtf8(out, ToUnicode(index, static_cast<std::uint8_t>(c)));
    return out;
}

std::string CharacterSet::EncodeFromUtf8(int index, std::string_view utf8, char replacement)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = FromUnicode(index, nextUtf8(utf8, i));
        // The replacement stands in for a whole code point, not for each of its UTF-8 bytes.
        out += b ? char(*b) : replacement;
    }
    return out;
}

} // namespace velquist
