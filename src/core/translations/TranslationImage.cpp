/*
 * Converts between a translation document and the controller's byte image. Header lays out the
 * 32-byte name and character-set block. Build appends each literal's text with its terminator and
 * then the final 0. Parse splits received bytes back into the name, the character set and the
 * texts. Refusal checks beforehand that every text fits and holds no 0 byte.
 */
#include "translations/TranslationImage.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "text/Format.h"
#include "translations/CTranslation.h"
#include "translations/DefaultLiterals.h"

#include <algorithm>

namespace velquist {

std::optional<std::string> TranslationImage::Refusal(const CTranslation& doc)
{
    for (std::size_t i = 0; i < DefaultLiterals::kLiterals; ++i) {
        const std::string& text = doc.Text(i);
        if (text.size() > kMaxTextLength)
            return Format("Text %d is %d characters long; the Tarnvale III takes at most %d.", int(i), int(text.size()),
                          int(kMaxTextLength));
        if (text.find('\0') != std::string::npos)
            return Format("Text %d holds a NUL character, which the Tarnvale III would take for the end of "
                          "the text.",
                          int(i));
    }
    return std::nullopt;
}

std::vector<std::uint8_t> TranslationImage::Header(const CTranslation& doc)
{
    ByteWriter w;
    // At most 29 characters and the terminator; a name ends at a 0 byte it may hold.
    const std::string& name = doc.Name();
    // name.find gives npos when the name has no 0 byte, and npos never wins the minimum. A
    // 40-character name gives length 29, so byte 29 always stays a terminator.
    const std::size_t length = std::min({name.size(), kNameField - 1, name.find('\0')});
    for (std::size_t i = 0; i < kNameField; ++i)
        w.u8(i < length ? std::uint8_t(name[i]) : 0);
    // The character set is cut to 16 bits, most significant byte first; Parse reads it back from
    // bytes 30 and 31.
    w.u16be(std::uint16_t(doc.CharacterSet()));
    return w.take();
}

std::vector<std::uint8_t> TranslationImage::Build(const CTranslation& doc)
{
    std::vector<std::uint8_t> image = Header(doc);
    for (std::size_t i = 0; i < DefaultLiterals::kLiterals; ++i) {
        const std::string& text = doc.Text(i);
        image.insert(image.end(), text.begin(), text.end());
        image.push_back(0);
    }
    image.push_back(0);
    return image;
}

std::optional<TranslationImage::Content> TranslationImage::Parse(std::span<const std::uint8_t> image)
{
    if (image.size() < kHeaderSize)
        return std::nullopt;
    Content content;
    // At most 29 characters: the field's last byte is its terminator.
    const auto nameField = image.first(kNameField - 1);
    // std::find stops at the first 0 byte or at the end of the 29 bytes, so a name without a
    // terminator yields all 29 characters.
    const auto nameEnd = std::find(nameField.begin(), nameField.end(), 0);
    content.name.assign(nameField.begin(), nameEnd);
    content.characterSet = std::int32_t(image[30]) << 8 | image[31];
    content.texts.reserve(DefaultLiterals::kLiterals);
    auto at = image.begin() + kHeaderSize;
    for (std::size_t i = 0; i < DefaultLiterals::kLiterals; ++i) {
        // Texts are split at each 0 byte. The extra 0 and anything after the last literal's
        // terminator are never read.
        const auto end = std::find(at, image.end(), 0);
        if (end == image.end())
            return std::nullopt; // fewer terminated texts than literals
        content.texts.emplace_back(at, end);
        at = end + 1;
    }
    return content;
}

} // namespace velquist
