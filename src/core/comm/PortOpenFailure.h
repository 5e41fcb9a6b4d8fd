#pragma once

#include <string>

namespace velquist {

class ByteStream;

// The message shown when a port cannot be opened: "Unable to open Com%d - Not found or in
// use", naming the device that was tried ("Unable to open Com1 (/dev/ttyUSB0) - ..."), and for
// a device the user may not open, the group that owns it, which the user must be in.
class PortOpenFailure {
public:
    // From the stream that failed to open (its device path and error number); a stream
    // that is not a device file (a test's memory line) is not named.
    static std::string Text(int comNumber, const ByteStream* stream);
    // `device` empty: not named; `err` the errno of the open; `ownerGroup` the device's group.
    static std::string Text(int comNumber, const std::string& device, int err, const std::string& ownerGroup);
};

} // namespace velquist
