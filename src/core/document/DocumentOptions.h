#pragma once

#include "comm/Dcb.h"

#include <array>
#include <functional>
#include <string>

namespace velquist {

class CTarn3Doc;
class ProfileFile;
class Ui;

// A configuration document's way of reaching its controller, as the options dialog edits it:
// port, protocol, arm addresses, code page and description, with the checks made on OK and
// the rules for applying them (a reconnect when the port, the base address or the protocol
// changes). The line settings of a port belong to the port and live in the settings file.
class DocumentOptions {
public:
    static const std::array<const char*, 8>& ModelNames();
    static const std::array<const char*, 2>& ProtocolNames();
    // "Not Assigned" for 0, "Com %d" for 1..99.
    static std::string PortName(int port);

    static DocumentOptions FromDocument(const CTarn3Doc& doc);

    // The OK checks: a base address of 0 is refused; an arm 2..6 address of 0 asks first.
    // False keeps the dialog open.
    bool Validate(Ui& ui) const;
    // Whether applying these options must reconnect the document.
    bool NeedsReconnect(const CTarn3Doc& doc) const;
    // Applies the options. With a reconnect, `release` is called before the document's
    // connection changes (the document lets go of its port) and `connect` after it (the new
    // port is opened and the controller identified: DeviceConnection::ApplyOptions). Returns
    // whether it reconnected.
    bool Apply(CTarn3Doc& doc, const std::function<void()>& release, const std::function<void()>& connect) const;

    // The stored line settings of a port ("38400,N,8,1" when none or unusable).
    static Dcb LineSettings(const ProfileFile& settings, int port);
    // Stores them as "%d,%c,%d,%d"; the stop-bit field carries the number of stop bits (1 or
    // 2), so that "8 Bits None (2 stop bits)" survives the reopening of the port.
    static bool StoreLineSettings(const ProfileFile& settings, int port, const Dcb& dcb);

    std::string description;
    int protocol = 1;
    int port = 0; // 0 "Not Assigned" leaves the document's port as it is
    std::array<int, 6> addresses{1, 2, 3, 4, 5, 6};
    int codePage = 0;
    int model = 7; // shown only
};

} // namespace velquist
