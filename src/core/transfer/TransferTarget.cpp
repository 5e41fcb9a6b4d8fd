/*
 * Turns a configuration document's device check into a transfer target: its port and controller
 * address when the check reached the level the transfer needs, otherwise an empty target after the
 * port's error report.
 */
#include "transfer/TransferTarget.h"

#include "comm/ComProtocol.h"
#include "document/CTarn3Doc.h"
#include "transfer/DeviceConnection.h"

namespace velquist {

TransferTarget TransferTarget::GetTransferPort(CTarn3Doc& doc, PortRegistry& ports, bool needFullAccess)
{
    DeviceConnection connection(doc, ports);
    // Reading checks quickly; writing also tests that the controller accepts programming.
    const int state = connection.Identify(!needFullAccess);
    ComProtocol* port = connection.Port();
    // A read needs the controller identified; a write also needs the programmable state.
    const bool usable = state >= CTarn3Doc::Identified && (!needFullAccess || state >= CTarn3Doc::Programmable);
    if (!usable) {
        if (port)
            port->ReportError(nullptr, MsgButtons::OkCancel);
        return {};
    }
    return {port, doc.BaseAddress()};
}

} // namespace velquist
