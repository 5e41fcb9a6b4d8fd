// Reading and dumping program codes of a document on the definitions in fuzz/defs, with the
// controller's replies taken from the input, through a memory line. Input: protocol, command, the answers to the Abort/Retry/Ignore
// boxes, a directory, then the reply of each command in turn, the replies separated by FF
// bytes. Whatever the replies, a read stores in a value only an empty text or text that came
// from the line, and a dump never changes a value.
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "platform/ProfileFile.h"
#include "retrieval/DownloadErrorLog.h"
#include "transfer/ParameterTransfer.h"

#include "model/DefinitionSource.h"

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "MemoryStream.h"
#include "ScriptedUi.h"
#include "TempDir.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <string_view>

using namespace velquist;

namespace {

// Every value of the document, in chain order.
std::vector<std::string> Values(const CTarn3Doc& doc)
{
    std::vector<std::string> values;
    for (const auto& dir : doc.Directories())
        for (CParam* p : dir->Records())
            values.insert(values.end(), p->values.begin(), p->values.end());
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static test::TempDir home; // the settings file of the port registry
    fuzz::FuzzInput in(data, size);
    const bool mini = in.Flag();
    const int command = in.Pick(4);
    test::ScriptedUi ui;
    for (int i = 0; i < 3; ++i)
        ui.answers.push_back(
            std::array{MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore}[std::size_t(in.Pick(3))]);
    const int directory = in.Byte();

    auto line = std::make_shared<test::MemoryLine>();
    PortRegistry ports(ui, ProfileFile(home / "VQ3X.INI"),
                       [line](int) { return std::make_unique<test::MemoryStream>(line); });
    auto doc = std::make_unique<CTarn3Doc>(DefinitionSource(VELQUIST_FUZZ_DEFS), ui);
    doc->OnNewDocument();
    doc->SetPort(1);
    doc->SetProtocol(mini ? CTarn3Doc::Minicomputer : CTarn3Doc::Terminal);
    const bool dump = command == 1 || command == 3;
    if (dump)
        for (const auto& dir : doc->Directories())
            for (CParam* p : dir->Records())
                for (std::size_t i = 0; i < p->values.size(); ++i)
                    p->SetValue(i, "7");
    const auto replies = in.Rest();
    for (auto& reply : fuzz::SplitAt(replies, 0xFF))
        line->ReplyAfterFrame(std::move(reply));

    const auto before = Values(*doc);
    DownloadErrorLog log;
    ParameterTransfer transfer(*doc, ports, log);
    test::RecordingProgress progress;
    ParameterTransfer::Selection selection;
    if (!doc->Directories().empty()) {
        CDirectory* dir = doc->Directories()[std::size_t(directory) % doc->Directories().size()].get();
        selection.directory = dir;
        const auto sections = dir->Sections();
        if (!sections.empty() && directory >= 128)
            selection.section = sections[std::size_t(directory) % sections.size()];
    }
    switch (command) {
    case 0: transfer.ReadAllCommand(progress); break;
    case 1: transfer.DumpAllCommand(progress); break;
    case 2: transfer.ReadSelection(selection, progress); break;
    default: transfer.DumpSelection(selection, progress); break;
    }

    const auto after = Values(*doc);
    FUZZ_CHECK(after.size() == before.size());
    const std::string_view sent(reinterpret_cast<const char*>(replies.data()), replies.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (dump)
            FUZZ_CHECK(after[i] == before[i]);
        else if (after[i] != before[i])
            FUZZ_CHECK(after[i].empty() || sent.find(after[i]) != std::string_view::npos);
    }
    return 0;
}
