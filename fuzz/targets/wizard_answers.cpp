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
        int limit = 0;
        switch (use.kind) {
        case ChannelUse::PulseInput: limit = sheet.PulseInputsAvailable(); break;
        case ChannelUse::AnalogChannel: limit = CTV3PropertySheet::kAnalogChannels; break;
        case ChannelUse::DigitalInput: limit = (sheet.extendedBoard ? 23 : 11) + 10 * sheet.additiveBoards; break;
        case ChannelUse::DigitalOutput: limit = (sheet.extendedBoard ? 38 : 14) + 20 * sheet.additiveBoards; break;
        }
        FUZZ_CHECK(use.point >= 0 && use.point < limit);
    }
    FUZZ_CHECK(!HandOutSummary::Text(HandOutSummary::Lines(handOut, nullptr)).empty());
    return 0;
}
