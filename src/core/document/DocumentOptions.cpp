/*
 * Copies a configuration's connection settings into an editable set, checks them for the dialog's
 * OK, and writes them back. The reconnect decision is made before any setter runs, so it compares
 * the edited values with the old ones. A port's line settings are read from and written to the
 * "Comm" section of the settings file under "COM<port>". An unparsable stored mode falls back to
 * the default.
 */
#include "document/DocumentOptions.h"

#include "comm/ModeString.h"
#include "document/CTarn3Doc.h"
#include "platform/ProfileFile.h"
#include "ui/Ui.h"

#include <algorithm>

namespace velquist {

// Index order matches model numbers, so kControllerModel 7 is the last entry.
const std::array<const char*, 8>& DocumentOptions::ModelNames()
{
    static const std::array<const char*, 8> names = {
        "Type 1R: 1-Arm (retrofit)",       "Type 1B2: 1-Arm/2-Meter Blender", "Type 2B2: 2-Arm/2-Meter Blender",
        "Type 1B4: 1-Arm/4-Meter Blender", "Type 2B4: 2-Arm/4-Meter Blender", "Type 3B4: 3-Arm/4-Meter Blender",
        "Type 4B4: 4-Arm 4-Meter Blender", "Type 6B6: 6-Arm 6-Meter Blender",
    };
    return names;
}

// Indexed by the Protocol enum: 0 Terminal, 1 Minicomputer.
const std::array<const char*, 2>& DocumentOptions::ProtocolNames()
{
    static const std::array<const char*, 2> names = {"Terminal    (CR/LF)", "Minicomputer  (LRC)"};
    return names;
}

std::string DocumentOptions::PortName(int port) { return port == 0 ? "Not Assigned" : "Com " + std::to_string(port); }

DocumentOptions DocumentOptions::FromDocument(const CTarn3Doc& doc)
{
    DocumentOptions o;
    o.description = doc.Description();
    o.protocol = doc.Protocol();
    o.port = doc.Port();
    o.addresses = doc.ArmAddresses();
    o.codePage = doc.CodePage();
    o.model = doc.Model();
    return o;
}

bool DocumentOptions::Validate(Ui& ui) const
{
    if (addresses[0] == 0) {
        ui.MessageBox("Base (Arm 1) address cannot be 0");
        return false;
    }
    // Addresses of 0 for arms 2..6 are accepted when the user presses OK; Cancel keeps the dialog
    // open.
    if (std::any_of(addresses.begin() + 1, addresses.end(), [](int a) { return a == 0; }))
        return ui.MessageBox("An address of 0 for an arm will prevent Velquist from reading/writing that arm's "
                             "data.\nPress OK to accept, press <Cancel> to change the address to a valid entry (1-99)",
                             MsgButtons::OkCancel) == MsgResult::Ok;
    return true;
}

bool DocumentOptions::NeedsReconnect(const CTarn3Doc& doc) const
{
    // A port of 0 means "keep". With the document on port 3, options port 0 gives newPort 3 and no
    // port change. A protocol of -1 means "keep" as well.
    const int newPort = port != 0 ? port : doc.Port();
    return newPort != doc.Port() || addresses[0] != doc.BaseAddress() || (protocol != -1 && protocol != doc.Protocol());
}

bool DocumentOptions::Apply(CTarn3Doc& doc, const std::function<void()>& release,
                            const std::function<void()>& connect) const
{
    if (!description.empty())
        doc.SetDescription(description);
    // This must run before the setters; afterwards the document would already equal the options
    // and no reconnect would be seen.
    const bool reconnect = NeedsReconnect(doc);
    if (reconnect && release)
        release();
    if (port != 0)
        doc.SetPort(port);
    // Setter results are not checked, so an out-of-range value leaves that field as it was;
    // negative addresses are skipped.
    for (std::size_t i = 0; i < addresses.size(); ++i)
        if (addresses[i] >= 0)
            doc.SetArmAddress(int(i), addresses[i]);
    if (codePage >= 0)
        doc.SetCodePage(codePage);
    if (protocol != -1)
        doc.SetProtocol(protocol);
    // The document is marked modified even when no field changed.
    doc.SetModifiedFlag();
    if (reconnect && connect)
        connect();
    return reconnect;
}

Dcb DocumentOptions::LineSettings(const ProfileFile& settings, int port)
{
    Dcb dcb;
    // The stored mode is read with at most 40 chars, and kDefault is used when the key is absent.
    const std::string mode = settings.GetString("Comm", "COM" + std::to_string(port), ModeString::kDefault, 40);
    if (!ModeString::Parse(mode, dcb))
        ModeString::Parse(ModeString::kDefault, dcb);
    return dcb;
}

bool DocumentOptions::StoreLineSettings(const ProfileFile& settings, int port, const Dcb& dcb)
{
    return settings.WriteString("Comm", "COM" + std::to_string(port), ModeString::Format(dcb));
}

} // namespace velquist
