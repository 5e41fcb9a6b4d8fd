// The wizard's answer files (velquist-cli new --answers): any text is read or refused without
// harm; answers that pass the wizard's checks get every channel they need, each point handed
// out once and within the boards fitted.
#include "wizard/AnswerCheck.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/ChannelHandOut.h"
#include "wizard/HandOutSummary.h"
#include "wizard/WizardAnswersJson.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

using namespace velquist;

namespace {

// A point that exists on the boards fitted: the base board's, the extended board's (with it),
// and the additive boards', which are numbered after the extended board's in either case.
bool Fitted(const CTV3PropertySheet& sheet, const ChannelUse& use)
{
    const int n = use.point, boards = sheet.additiveBoards;
    switch (use.kind) {
    case ChannelUse::PulseInput: return n >= 0 && n < sheet.PulseInputsAvailable();
    case ChannelUse::AnalogChannel: return n >= 0 && n < CTV3PropertySheet::kAnalogChannels;
    case ChannelUse::DigitalInput:
        return n >= 0 && (n < (sheet.extendedBoard ? 23 : 11) || (n >= 23 && n < 23 + 10 * boards));
    case ChannelUse::DigitalOutput:
        return n >= 0 && (n < (sheet.extendedBoard ? 38 : 14) || (n >= 38 && n < 38 + 20 * boards));
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CTV3PropertySheet sheet;
    std::string error;
    const bool read =
        WizardAnswersJson::Read(std::string_view(reinterpret_cast<const char*>(data), size), sheet, error);
    FUZZ_CHECK(read == error.empty());
    if (!read || !AnswerCheck::Check(sheet).empty())
        return 0;
    const ChannelHandOut handOut(sheet);
    FUZZ_CHECK(handOut.Unplaced().empty());
    std::set<std::pair<int, int>> points;
    for (const ChannelUse& use : handOut.Uses()) {
        FUZZ_CHECK(points.insert({use.kind, use.point}).second);
        FUZZ_CHECK(Fitted(sheet, use));
    }
    FUZZ_CHECK(!HandOutSummary::Text(HandOutSummary::Lines(handOut, nullptr)).empty());
    return 0;
}
