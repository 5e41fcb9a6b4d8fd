// The equation image as a read from the controller returns it. The parser must never read
// past the image; an image it takes, sent again, must read back as the same lines whenever
// every line of it is one the line dialog would take and has an operand after each operator
// (a trailing comparison such as ENDIF passes the dialog, but the IF move assumes operands).
#include "equations/CEquationDoc.h"
#include "equations/EquationImage.h"
#include "equations/EquationListing.h"
#include "equations/EquationText.h"

#include "EquationFixtures.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

using namespace velquist;

namespace {

bool everyOperatorHasItsOperand(const CEquationDoc& doc)
{
    for (const CEquation& line : doc.Lines())
        for (int s = 0; s < EquationText::OperandsUsed(line); ++s)
            if (line.kinds[std::size_t(s)] == CEquation::None)
                return false;
    return true;
}

std::vector<std::string> shown(const CEquationDoc& doc)
{
    std::vector<std::string> lines;
    for (const CEquation& line : doc.Lines())
        lines.push_back(EquationListing::ShowLine(line, doc));
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const DataItemCatalogue catalogue = test::EquationCatalogue();
    CEquationDoc doc(&catalogue);
    std::string message;
    if (!ParseEquationImage(std::span(data, size), doc, message)) {
        FUZZ_CHECK(!message.empty());
        FUZZ_CHECK(doc.Lines().empty());
        return 0;
    }
    const auto first = shown(doc);
    auto image = BuildEquationImage(doc, message);
    if (!image)
        return 0;
    CEquationDoc back(&catalogue);
    FUZZ_CHECK(ParseEquationImage(image->Bytes(), back, message));
    for (const std::string& line : first)
        if (line == "?")
            return 0;
    if (!everyOperatorHasItsOperand(doc))
        return 0;
    FUZZ_CHECK(shown(back) == first);
    return 0;
}
