#include "transfer/TransferTarget.h"

#include "comm/ComProtocol.h"
#include "document/CTarn3Doc.h"
#include "transfer/DeviceConnection.h"

namespace velquist {

TransferTarget TransferTarget::GetTransferPort(CTarn3Doc& doc, PortRegistry& ports, bool needFullAccess)
{
    DeviceConnection connection(doc, ports);
    const int state = connection.Identify(false);
    ComProtocol* port = connection.Port();
    const bool usable = state >= CTarn3Doc::Identified && (!needFullAccess || state >= CTarn3Doc::Programmable);
    if (!usable) {
        if (port)
            port->ReportError(nullptr, MsgButtons::OkCancel);
        return {};
    }
    return {port, doc.BaseAddress()};
}

} // namespace velquist
