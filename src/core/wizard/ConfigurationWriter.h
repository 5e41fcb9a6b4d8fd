#pragma once

#include <string>
#include <vector>

namespace velquist {

class CTarn3Doc;
class CTV3PropertySheet;
class PortRegistry;

// Puts the wizard's outcome into the new configuration document and marks it modified.
class ConfigurationWriter {
public:
    // Finish: the port and arm addresses, then every code of the channel hand-out in its
    // order. Returns the codes ("Config 653") the document has no definition for, which are
    // not written; the caller names them to the person.
    static std::vector<std::string> WriteResult(const CTV3PropertySheet& sheet, CTarn3Doc& doc);
    // Cancel: only the port, COM1.
    static void WriteCancel(CTarn3Doc& doc);
    // Either way the document then speaks the protocol of the port object already open on its
    // port, the Minicomputer protocol when none is.
    static void TakeProtocolOfOpenPort(CTarn3Doc& doc, const PortRegistry& ports);
};

} // namespace velquist
