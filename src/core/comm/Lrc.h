#pragma once

#include <cstddef>
#include <cstdint>

namespace velquist {

// The check byte of a Minicomputer frame: the XOR of `len` bytes, starting from 0; `len` 0
// means the length of the zero-terminated text at `buf`.
std::uint8_t ComputeLrc(const void* buf, std::size_t len);

} // namespace velquist
