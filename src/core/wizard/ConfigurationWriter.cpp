/*
 * Applies the wizard's outcome to the configuration document. WriteResult sets the port and arm
 * addresses, then runs a ChannelHandOut over the answers and stores each of its writes whose code
 * the document defines. WriteCancel only resets the port, and TakeProtocolOfOpenPort picks the
 * protocol from the registry.
 */
#include "wizard/ConfigurationWriter.h"

#include "comm/ComProtocol.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/ChannelHandOut.h"

namespace velquist {

namespace {

// The wizard writes into these three directories only.
std::string directoryName(int type)
{
    switch (type) {
    case CDirectory::Config: return "Config";
    case CDirectory::System: return "System";
    case CDirectory::Meter: return "Meter";
    default: return "Directory " + std::to_string(type);
    }
}

} // namespace

std::vector<std::string> ConfigurationWriter::WriteResult(const CTV3PropertySheet& sheet, CTarn3Doc& doc)
{
    // Port 0 leaves the document's port unchanged.
    if (sheet.port != 0)
        doc.SetPort(sheet.port);
    // Arms that are not configured get address 0.
    for (int a = 0; a < CTV3PropertySheet::kArms; ++a)
        doc.SetArmAddress(a, sheet.ArmConfigured(a) ? sheet.arms[std::size_t(a)].address : 0);
    // Arm 1 is the base address whether or not it is configured.
    doc.SetArmAddress(0, sheet.arms[0].address);

    std::vector<std::string> missing;
    const ChannelHandOut handOut(sheet);
    for (const CodeWrite& w : handOut.Writes()) {
        const CParam* p = doc.FindParam(w.directory, w.code);
        // A write is skipped, not failed, when the code is undefined or its index lies beyond the
        // parameter's values.
        if (!p || w.index < 0 || std::size_t(w.index) >= p->values.size()) {
            missing.push_back(directoryName(w.directory) + " " + std::to_string(w.code));
            continue;
        }
        if (w.number)
            doc.SetParamNumber(w.directory, w.code, w.index, *w.number);
        else
            doc.SetParamText(w.directory, w.code, w.index, w.text);
    }
    // The document is marked modified even when some codes were missing.
    doc.SetModifiedFlag(true);
    return missing;
}

void ConfigurationWriter::WriteCancel(CTarn3Doc& doc)
{
    doc.SetPort(1);
    doc.SetModifiedFlag(true);
}

void ConfigurationWriter::TakeProtocolOfOpenPort(CTarn3Doc& doc, const PortRegistry& ports)
{
    const ComProtocol* port = ports.GetPort(doc.Port());
    doc.SetProtocol(port ? port->m_opts.protocolType : CTarn3Doc::Minicomputer);
}

} // namespace velquist
