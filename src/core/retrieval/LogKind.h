#pragma once

#include <cstdint>

namespace velquist {

// What tells the controller's three logs apart in a download: the functions of their range
// and entry requests, the name of the file proposed, and the texts the person sees.
struct LogKind {
    enum Id { Transactions, Events, Audit };

    Id id;
    std::uint8_t rangeFunction;
    std::uint8_t entryFunction;
    const char* fileSuffix; // after the document's name without its extension
    const char* saveTitle;
    const char* progressCaption;
    const char* readingText; // with the number of entries
    const char* nothingText; // the log is empty
    const char* entryNoun; // "transaction", "event log entry": in the closing summary
    const char* entryNounPlural;

    static const LogKind& Of(Id id);
};

} // namespace velquist
