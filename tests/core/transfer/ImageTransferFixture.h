#pragma once

#include "bytes/ByteWriter.h"
#include "bytes/Crc32.h"
#include "comm/PortRegistry.h"
#include "transfer/ImageTransferKind.h"
#include "transfer/TargetChooser.h"

#include "DocumentFixture.h"
#include "FakeController.h"

#include <memory>

namespace velquist::test {

// The fake controller's line, able to let the next reads time out although a reply is
// waiting (a reply that comes only just too late).
class LateStream : public FakeControllerStream {
public:
    LateStream(std::shared_ptr<FakeController> controller, std::shared_ptr<int> timeouts)
        : FakeControllerStream(std::move(controller)), m_timeouts(std::move(timeouts))
    {
    }
    ReadStatus ReadByte(std::uint8_t& b) override
    {
        if (*m_timeouts > 0) {
            --*m_timeouts;
            return ReadStatus::Timeout;
        }
        return FakeControllerStream::ReadByte(b);
    }

private:
    std::shared_ptr<int> m_timeouts;
};

// A configuration on COM1 in the Minicomputer protocol with a fake controller behind it that
// answers identification as the current revision, and binary requests through `binary`.
class ImageTransferFixture : public DocumentFixture {
public:
    using Bytes = std::vector<std::uint8_t>;

    ImageTransferFixture()
        : controller(std::make_shared<FakeController>()), lateReads(std::make_shared<int>(0)),
          ports(ui, ProfileFile(dir / "VQ3X.INI"),
                [this](int) { return std::make_unique<LateStream>(controller, lateReads); })
    {
        controller->answer = [this](int, const std::string& text) -> std::optional<std::string> {
            if (text == "GP")
                return "GP 34B21A75";
            if (text.rfind("PV SY 111", 0) == 0)
                return text + " 0";
            if (text.rfind("PC ", 0) == 0)
                return locked ? std::optional<std::string>("NO24") : text;
            return text; // "LO" and the rest are accepted
        };
        controller->binaryAnswer = [this](int, const Bytes& request) {
            return binary ? binary(request) : std::nullopt;
        };
        doc = NewDocument();
        doc->SetPort(1);
        doc->SetProtocol(CTarn3Doc::Minicomputer);
        doc->SetTitle("SITE.T3X");
    }

    // A reply payload: the request's head, the status word and the data.
    static Bytes Reply(const Bytes& request, std::uint16_t status, const Bytes& data = {})
    {
        ByteWriter w;
        w.bytes(std::span(request).first(std::min<std::size_t>(5, request.size())));
        w.u16be(status);
        w.bytes(data);
        return w.take();
    }
    static Bytes Announce(std::uint32_t size, std::uint32_t crc)
    {
        ByteWriter w;
        w.u32be(size);
        w.u32be(crc);
        return w.take();
    }
    static std::uint32_t Crc(const Bytes& b) { return Crc32Compute(b.data(), b.size()); }

    TargetChooser Chooser() { return TargetChooser({doc.get()}, ports, ui); }

    std::shared_ptr<FakeController> controller;
    std::shared_ptr<int> lateReads;
    PortRegistry ports;
    std::unique_ptr<CTarn3Doc> doc;
    std::function<std::optional<Bytes>(const Bytes& request)> binary;
    bool locked = false;
};

} // namespace velquist::test
