#pragma once

namespace velquist {

class CTarn3Doc;
class ComProtocol;
class PortRegistry;

// Where a transfer of another document kind (equations, reports, translations, driver
// database) goes: the port of an open configuration document and the address of its
// controller, after that document's device check.
struct TransferTarget {
    ComProtocol* port = nullptr;
    int address = 0;

    explicit operator bool() const { return port != nullptr; }

    // Identifies the controller of `doc` (opening its port when needed): quickly, or with the
    // programming test when `needFullAccess` is set. Nothing, after the port's error box, when
    // it does not answer, or when `needFullAccess` is set and it did not accept programming.
    static TransferTarget GetTransferPort(CTarn3Doc& doc, PortRegistry& ports, bool needFullAccess);
};

} // namespace velquist
