#include "comm/ComProtocol.h"

namespace velquist {

ComProtocol::ComProtocol(int port, const Dcb& dcb, std::int32_t protocolType, std::unique_ptr<ByteStream> stream,
                         Ui& ui)
    : ComPort(port, dcb, std::move(stream), ui)
{
    m_opts.address = 1;
    m_opts.protocolType = protocolType;
}

} // namespace velquist
