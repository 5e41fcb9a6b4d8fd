// Text replies of both line protocols, read from a byte stream that returns the input after
// the command has gone out. Input: protocol, address, number of replies to read, the bytes.
// A reply is taken only with status 0; any other status leaves the caller's text as it was.
#include "comm/CommStatus.h"
#include "comm/MiniProtocol.h"
#include "comm/TerminalProtocol.h"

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
    const bool mini = in.Flag();
    const int address = in.Pick(100);
    const int replies = 1 + in.Pick(3);
    auto line = std::make_shared<test::MemoryLine>();
    test::ScriptedUi ui;
    std::unique_ptr<TerminalProtocol> port;
    if (mini)
        port = std::make_unique<MiniProtocol>(1, Dcb{38400, 8, 0, 0}, std::make_unique<test::MemoryStream>(line), ui);
    else
        port = std::make_unique<TerminalProtocol>(1, Dcb{38400, 8, 0, 0}, ComProtocol::kTerminal,
                                                  std::make_unique<test::MemoryStream>(line), ui);
    port->m_opts.address = address;
    FUZZ_CHECK(port->SendCommand("PV SY 111", 0) != nullptr);
    line->Arrive(in.Rest());

    for (int i = 0; i < replies; ++i) {
        std::string out = "(as it was)";
        const int status = port->ReceiveReply(out);
        FUZZ_CHECK(status >= 0 && status <= 9);
        if (status != 0)
            FUZZ_CHECK(out == "(as it was)");
        else
            FUZZ_CHECK(out.size() <= std::size_t(TerminalProtocol::kMaxReply));
    }
    return 0;
}
