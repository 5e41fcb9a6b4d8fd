/*
 * Builds the text shown when a port fails to open, naming the device path and, for permission
 * errors, the group that owns the device.
 */
#include "comm/PortOpenFailure.h"

#include "platform/ByteStream.h"
#include "platform/ComDevicePaths.h"

#include <cerrno>

namespace velquist {

namespace {

bool IsPermissionError(int err) { return err == EACCES || err == EPERM; }

} // namespace

std::string PortOpenFailure::Text(int comNumber, const ByteStream* stream)
{
    std::string device = stream ? stream->Name() : std::string();
    // Only a name starting with '/' is shown as a device; any other stream name is dropped.
    if (device.empty() || device.front() != '/')
        device.clear();
    const int err = stream ? stream->LastError() : 0;
    // The owning group is looked up only for a named device that was refused with EACCES or EPERM.
    const std::string group = !device.empty() && IsPermissionError(err) ? ComDevicePaths::OwnerGroup(device) : "";
    return Text(comNumber, device, err, group);
}

std::string PortOpenFailure::Text(int comNumber, const std::string& device, int err, const std::string& ownerGroup)
{
    std::string text = "Unable to open Com" + std::to_string(comNumber);
    if (!device.empty())
        text += " (" + device + ")";
    // Any other error number, 0 included, reads as "Not found or in use".
    if (!IsPermissionError(err))
        return text + " - Not found or in use";
    text += " - Permission denied";
    if (ownerGroup.empty())
        return text + ".\nYou must be allowed to read and write the device.";
    return text + ".\nYou must be a member of the group \"" + ownerGroup +
           "\" that owns the device (then log in again).";
}

} // namespace velquist
