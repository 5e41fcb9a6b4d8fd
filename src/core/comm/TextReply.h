#pragma once

#include "comm/CommStatus.h"

#include <cstdint>
#include <string>

namespace velquist {

// The outcome of one text command: its CommStatus, the device's error number when the
// device refused it (status 8), and the reply text when it was accepted (status 0). `sent`
// tells a command that never went out (the port is not open, the frame cannot be built, the
// write failed) from one whose reply failed.
struct TextReply {
    int status = CommStatus::Ok;
    std::uint32_t deviceError = 0;
    std::string text;
    bool sent = false;

    bool Accepted() const { return status == CommStatus::Ok; }
    bool Rejected() const { return status == CommStatus::Rejected; }
};

} // namespace velquist
