#pragma once

#include "comm/ComProtocol.h"

#include <string>

namespace velquist {

// The controller-specific layer: the texts of the controller's error numbers and the box
// that shows a rejected command.
class TV3Protocol : public ComProtocol {
public:
    using ComProtocol::ComProtocol;

    // A rejected command (m_lastError 8) shows "<prefix> - <device error text>", the prefix
    // being "Command Rejected - " when none is given; every other failure is shown as the
    // port shows it, under its own "Error on COMn:" prefix.
    MsgResult ReportError(const char* prefix, MsgButtons boxType) override;
    std::string GetDeviceErrorText() const;
};

} // namespace velquist
