#pragma once

#include "comm/CommStatus.h"

#include <cstdint>
#include <vector>

namespace velquist {

// The outcome of one binary message: its CommStatus (8 when the device's status word is
// 8000 hex or more), the status word itself, and the reply's data after the echoed 5-byte
// head and the status word. `sent` as for TextReply.
struct BinaryReply {
    int status = CommStatus::Ok;
    std::uint16_t deviceStatus = 0;
    std::vector<std::uint8_t> data;
    bool sent = false;

    bool Accepted() const { return status == CommStatus::Ok; }
    bool Rejected() const { return status == CommStatus::Rejected; }
};

} // namespace velquist
