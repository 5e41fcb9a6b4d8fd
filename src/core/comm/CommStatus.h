#pragma once

namespace velquist {

// The outcome of a port operation, kept in ComPort::m_lastError; receives of binary messages
// return it negated.
namespace CommStatus {
constexpr int Ok = 0;
constexpr int CannotOpen = 1;
constexpr int TransmitError = 2;
constexpr int ParityError = 3;
constexpr int FramingError = 4;
constexpr int OverrunError = 5;
constexpr int IoFailure = 6;
constexpr int Timeout = 7;
constexpr int Rejected = 8;
constexpr int ProtocolError = 9;
// Not a line condition: the person asked to stop (Ctrl+C) while a reply was awaited.
constexpr int Interrupted = 10;

// The text shown for a code; codes outside 0..10 give an empty text.
const char* Text(int code);
} // namespace CommStatus

} // namespace velquist
