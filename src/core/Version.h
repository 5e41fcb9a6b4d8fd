#pragma once

namespace velquist {

// The program revision written into every document header and shown in the About box.
inline constexpr float kProgramRevision = 10.26f;
inline constexpr const char* kProgramRevisionText = "10.26";

} // namespace velquist
