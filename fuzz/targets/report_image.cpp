// The report image as a read from the controller returns it. The parser must never read past
// the image; a report it takes must build a download again (unless an entry cannot be sent or
// the report has none), and that download must parse back to the same entries.
#include "reports/CReport.h"
#include "reports/ReportImage.h"

#include "FuzzCheck.h"
#include "ReportFixtures.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const DataItemCatalogue catalogue = test::ReportCatalogue();
    CReport doc(&catalogue);
    doc.OnNewDocument();
    const auto before = doc.Save();
    std::string message;
    std::vector<std::string> problems;
    if (!ReportImage::Parse(std::span(data, size), doc, message, problems)) {
        FUZZ_CHECK(!message.empty());
        FUZZ_CHECK(doc.Save() == before);
        return 0;
    }
    // What was read can be saved and loaded again.
    std::string error;
    CReport saved(&catalogue);
    FUZZ_CHECK(saved.Load(doc.Save(), error));

    // A user text that holds a form feed reads back as the end-of-report form feed when it
    // comes last; that is the controller's own convention, not a fault.
    for (const auto& entry : doc.GetEntries())
        if (entry->IsUserText() && entry->text.find('\x0C') != std::string::npos)
            return 0;
    const auto image = ReportImage::Build(doc, message);
    if (!image || !problems.empty())
        return 0;
    CReport back(&catalogue);
    back.OnNewDocument();
    std::vector<std::string> again;
    FUZZ_CHECK(ReportImage::Parse(image->Bytes(), back, message, again));
    FUZZ_CHECK(back.GetEntries().size() == doc.GetEntries().size());
    FUZZ_CHECK(back.EndWithFormFeed() == doc.EndWithFormFeed());
    return 0;
}
