#pragma once

#include "ui/TransferOutcome.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace velquist {
class CDocument;
class Progress;
class TargetChooser;
} // namespace velquist

namespace velquist::cli {

class CliSession;

// The `read` and `dump` of every image kind (equation sets now; reports, translations and the
// driver database later). The target is the controller the common options describe (port,
// protocol, base address); the kind gives its document and its transfer. Exit status: 0 only
// when the whole transfer succeeded; a read writes its file only then.
class ImageTransferCommand {
public:
    // The kind's transfer of `doc` through the chosen target.
    using Transfer = std::function<TransferOutcome(CDocument& doc, TargetChooser& chooser, Progress& progress)>;

    // Reads into a fresh document of `kind` (the DocumentKinds name) and saves it as `out`.
    static int Read(CliSession& session, std::string_view kind, const std::filesystem::path& out, const Transfer& read);
    // Loads `in` (a document of `kind`) and sends it.
    static int Dump(CliSession& session, std::string_view kind, const std::filesystem::path& in, const Transfer& dump);
};

} // namespace velquist::cli
