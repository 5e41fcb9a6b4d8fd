/*
 * Wires one image kind into the controller: reads go to the sender with the held image, write
 * blocks and the kind's final packet go to the receiver, and an image whose CRC-32 matched
 * replaces the held one through Keep. The state file round-trips the same image, through the
 * kind's own converters where it has them, otherwise as a hex string.
 */
#include "ImagePart.h"

#include "BinaryRequest.h"
#include "Controller.h"

#include <cstdio>

namespace velquist::sim {

// m_sender and m_receiver keep a reference to m_kind, so m_kind must stay declared before them for
// that reference to be valid when they are built.
ImagePart::ImagePart(ImageKind kind)
    : m_kind(std::move(kind)), m_sender(m_kind), m_receiver(m_kind), m_image(m_kind.defaultImage)
{
}

void ImagePart::Register(Controller& controller)
{
    // Read once here: the flag in force at registration applies to every later read, whatever the
    // settings say afterwards.
    const bool wrongCrc = controller.settings().badImageCrc;
    controller.AddBinary(m_kind.readFunction, [this, wrongCrc](const BinaryRequest& r) {
        return m_sender.Answer(r.body(), m_image, wrongCrc);
    });
    controller.AddBinary(m_kind.writeFunction, [this](const BinaryRequest& r) {
        std::optional<std::vector<std::uint8_t>> complete;
        BinaryReply reply = m_receiver.Block(r.body(), complete);
        if (complete)
            Keep(std::move(*complete));
        return reply;
    });
    if (m_kind.finalFunction)
        controller.AddBinary(*m_kind.finalFunction, [this](const BinaryRequest& r) {
            // A one-byte function is itself the first byte of what the packet carries.
            std::vector<std::uint8_t> bytes = r.body();
            // For a one-byte function such as the equations' 00, head byte 3 is put back in front,
            // so the receiver counts it as the image's last byte.
            if (*m_kind.finalFunction <= 0xFF)
                bytes.insert(bytes.begin(), r.head()[3]);
            std::optional<std::vector<std::uint8_t>> complete;
            BinaryReply reply = m_receiver.Final(bytes, complete);
            if (complete)
                Keep(std::move(*complete));
            return reply;
        });
}

void ImagePart::Keep(std::vector<std::uint8_t> image)
{
    // Only completed writes reach Keep, so the revision counts accepted writes; FromJson replaces
    // the image without changing it.
    m_image = std::move(image);
    ++m_revision;
}

nlohmann::json ImagePart::ToJson() const
{
    if (m_kind.toState)
        return m_kind.toState(m_image);
    std::string hex;
    hex.reserve(m_image.size() * 2);
    for (std::uint8_t b : m_image) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", unsigned(b));
        hex += two;
    }
    return nlohmann::json{{"image", hex}};
}

bool ImagePart::FromJson(const nlohmann::json& section, std::string& error)
{
    if (m_kind.fromState) {
        std::optional<std::vector<std::uint8_t>> image = m_kind.fromState(section, error);
        if (!image)
            return false;
        if (image->size() > m_kind.maxImage) {
            error = "the \"" + m_kind.name + "\" image is longer than " + std::to_string(m_kind.maxImage) + " bytes";
            return false;
        }
        m_image = std::move(*image);
        return true;
    }
    const auto image = section.is_object() ? section.find("image") : section.end();
    if (image == section.end() || !image->is_string()) {
        error = "\"" + m_kind.name + "\" needs its \"image\"";
        return false;
    }
    const std::string& hex = image->get_ref<const std::string&>();
    auto nibble = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    std::vector<std::uint8_t> bytes;
    // Decoding stops at the first non-hex digit; the check below then refuses "0g" or an odd count
    // like "0a1" and leaves the held image as it was. An empty text gives an empty image.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes.push_back(std::uint8_t(high << 4 | low));
    }
    if (hex.size() % 2 != 0 || bytes.size() * 2 != hex.size() || bytes.size() > m_kind.maxImage) {
        error = "the \"" + m_kind.name + "\" image must be hex digits, at most " + std::to_string(m_kind.maxImage) +
                " bytes";
        return false;
    }
    m_image = std::move(bytes);
    return true;
}

} // namespace velquist::sim
