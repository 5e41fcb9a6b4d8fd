// Binary replies of the Minicomputer protocol (escaped payload, status word), read from a
// byte stream that returns the input after a binary request has gone out. Input: address,
// the request payload up to a NUL byte, then the reply bytes.
#include "comm/MiniProtocol.h"

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "MemoryStream.h"
#include "ScriptedUi.h"

#include <cstdint>
#include <memory>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    const int address = in.Pick(100);
    const std::string request = in.Piece(0);
    auto line = std::make_shared<test::MemoryLine>();
    test::ScriptedUi ui;
    MiniProtocol port(1, Dcb{38400, 8, 0, 0}, std::make_unique<test::MemoryStream>(line), ui);
    port.m_opts.address = address;
    const auto* payload = reinterpret_cast<const std::uint8_t*>(request.data());
    const bool sent = port.SendBinary(payload, unsigned(request.size())) != nullptr;
    FUZZ_CHECK(sent == (request.size() <= TerminalProtocol::kMaxBinaryPayload));
    line->Arrive(in.Rest());

    for (int i = 0; i < 2; ++i) {
        std::vector<std::uint8_t> out;
        const int n = port.ReceiveBinary(out);
        FUZZ_CHECK(n >= -9 && n <= MiniProtocol::kMaxBinaryReply);
        if (n >= 0)
            FUZZ_CHECK(out.size() == std::size_t(n));
        if (n == -8)
            FUZZ_CHECK(port.m_deviceError >= 0x8000);
    }
    return 0;
}
