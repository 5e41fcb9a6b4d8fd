#pragma once

namespace velquist::cli {

// The program's exit status, the same for every command.
namespace ExitCode {
constexpr int Ok = 0;
// The controller answered but refused: a "NOxx" reply, programming not accepted, an arm
// without an address.
constexpr int Rejected = 1;
// diff and verify: the two configurations differ (as diff(1) says it).
constexpr int Different = 1;
// Nothing usable came back or something could not be done: the port, a time-out, a
// damaged reply, a file that cannot be read or written, missing definitions.
constexpr int Failed = 2;
// The command line itself is not usable.
constexpr int Usage = 64;
// Stopped with Ctrl+C.
constexpr int Cancelled = 130;
} // namespace ExitCode

} // namespace velquist::cli
