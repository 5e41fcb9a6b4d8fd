/*
 * Maps a CommStatus code to the text shown in error messages.
 */
#include "comm/CommStatus.h"

namespace velquist::CommStatus {

const char* Text(int code)
{
    static const char* const kTexts[] = {
        "Communications status OK",
        "Cannot open Communications Port",
        "Error In Transmission of Data",
        "Parity Error detected in response",
        "Framing Error detected in response",
        "Overrrun Error detected in response",
        "Error receiving response",
        "Timeout waiting for response",
        "Transmitted Command was rejected",
        "Protocol error in response",
        "Interrupted by the user",
    };
    // Codes outside 0..10, the negated codes of binary receives among them, give an empty string
    // instead of reading past kTexts.
    return (code >= 0 && code <= Interrupted) ? kTexts[code] : "";
}

} // namespace velquist::CommStatus
