#pragma once

#include "transfer/TransferTarget.h"

#include <string>
#include <vector>

namespace velquist {

class CTarn3Doc;
class MiniProtocol;
class PortRegistry;
class Ui;
struct ImageTransferKind;

// Where a transfer of another document kind goes: one of the open configuration documents
// (the person picks one when several are open; none open ends the transfer silently), its
// controller checked as the kind asks, and its port able to carry binary messages.
class TargetChooser {
public:
    // The open configuration documents, in the order the person sees them.
    TargetChooser(std::vector<CTarn3Doc*> open, PortRegistry& ports, Ui& ui)
        : m_open(std::move(open)), m_ports(ports), m_ui(ui)
    {
    }

    // Null when none is open or the person chose none.
    CTarn3Doc* ChooseConfiguration();

    // The port of a binary image transfer, after every check of the kind, in this order: the
    // device check (with the full access the direction asks for), the Minicomputer protocol
    // with 8 data bits, and the model and revision when the kind needs them. Nothing (after
    // the message, or silently when no configuration is open or chosen) when one fails.
    struct Binary {
        MiniProtocol* port = nullptr;
        int address = 0;
        CTarn3Doc* doc = nullptr; // the configuration chosen, also when a check failed
        explicit operator bool() const { return port != nullptr; }
    };
    Binary ForImage(const ImageTransferKind& kind, bool writing);

    // "%-12.12s \t\t(Com%d,  Address %d)": the title cut to 12 characters (never inside one),
    // the COM number and the base address.
    static std::string ChooserLine(const CTarn3Doc& doc);
    static constexpr const char* kListTitle = "Select an Entry from the List";

private:
    std::vector<CTarn3Doc*> m_open;
    PortRegistry& m_ports;
    Ui& m_ui;
};

} // namespace velquist
