#include "comm/TV3Protocol.h"

#include "comm/CommStatus.h"
#include "comm/DeviceErrors.h"

namespace velquist {

MsgResult TV3Protocol::ReportError(const char* prefix, MsgButtons boxType)
{
    if (m_lastError != CommStatus::Rejected)
        return ComPort::ReportError(nullptr, boxType);
    // The " - " of the composition follows the prefix's own dash: "Command Rejected -  - ...".
    const std::string first = prefix ? prefix : "Command Rejected - ";
    return m_ui.MessageBox(first + " - " + GetDeviceErrorText(), boxType, MsgIcon::Warning);
}

std::string TV3Protocol::GetDeviceErrorText() const { return DeviceErrors::Text(m_deviceError); }

} // namespace velquist
