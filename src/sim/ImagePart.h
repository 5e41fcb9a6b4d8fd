#pragma once

#include "ControllerPart.h"
#include "ImageKind.h"
#include "ImageReceiver.h"
#include "ImageSender.h"

#include <cstdint>
#include <vector>

namespace velquist::sim {

// The controller's side of one image kind: the image it holds, sent on reads and replaced by
// a write whose CRC-32 matches, and kept in the kind's section of the state file. Every kind
// is this part with its own table.
class ImagePart : public ControllerPart {
public:
    explicit ImagePart(ImageKind kind);
    // The handlers and the sender hold `this` and the table.
    ImagePart(const ImagePart&) = delete;
    ImagePart& operator=(const ImagePart&) = delete;

    void Register(Controller& controller) override;
    std::string StateKey() const override { return m_kind.name; }
    // {"image": "<hex>"}, or the kind's own form.
    nlohmann::json ToJson() const override;
    bool FromJson(const nlohmann::json& section, std::string& error) override;
    std::uint64_t revision() const override { return m_revision; }

    const ImageKind& kind() const { return m_kind; }
    const std::vector<std::uint8_t>& image() const { return m_image; }

private:
    void Keep(std::vector<std::uint8_t> image);

    const ImageKind m_kind;
    ImageSender m_sender;
    ImageReceiver m_receiver;
    std::vector<std::uint8_t> m_image;
    std::uint64_t m_revision = 0;
};

} // namespace velquist::sim
