#pragma once

namespace velquist {

// How a transfer command ended, the same for every kind of transfer:
// - Nothing: there was nothing to do (no selection);
// - Refused: refused before it started, a message told why;
// - Failed: stopped by a failure, or finished with something skipped, ignored or not
//   handled (a message names it); the progress window closes;
// - Cancelled: stopped by the person (Cancel, Ctrl+C), without a message;
// - Complete: every step it set out to do succeeded ("Transfer Complete!").
enum class TransferOutcome { Nothing, Refused, Failed, Cancelled, Complete };

} // namespace velquist
