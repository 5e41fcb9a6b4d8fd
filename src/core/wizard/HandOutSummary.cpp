/*
 * Builds the readable summary of a channel hand-out. Lines turns each ChannelUse into a channel
 * name, a function name and an arm/meter/product place, sorted by channel. Text lays these lines
 * out in aligned columns.
 */
#include "wizard/HandOutSummary.h"

#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "text/Format.h"
#include "wizard/ChannelHandOut.h"

#include <algorithm>

namespace velquist {

namespace {

std::string channelName(const ChannelUse& use)
{
    switch (use.kind) {
    case ChannelUse::PulseInput: return Format("Pulse Input %d", use.point + 1);
    case ChannelUse::AnalogChannel: return Format("Analog %d", use.point + 1);
    case ChannelUse::DigitalInput: return Format("Digital Input %d", use.point + 1);
    case ChannelUse::DigitalOutput: return Format("Digital Output %d", use.point + 1);
    }
    return {};
}

std::string functionName(const ChannelUse& use, const CTarn3Doc* doc)
{
    // Meter pulse trains have no function code, so they get fixed names before any document
    // lookup.
    switch (use.meterPulses) {
    case ChannelUse::FirstTrain: return "Meter Pulses";
    case ChannelUse::SecondTrain: return "Meter Pulses (2nd Train)";
    case ChannelUse::SecurityTrain: return "Meter Pulse Security";
    case ChannelUse::DualTrains: return "Meter Pulses (Dual)";
    case ChannelUse::NotMeterPulses: break;
    }
    // Other functions take the option text of their Config code, indexed by function number. With
    // no document, no such code or a number outside its options, the result is "Function n".
    const CParam* p = doc ? doc->FindParam(CDirectory::Config, use.functionCode) : nullptr;
    if (p && use.function >= 0 && std::size_t(use.function) < p->options.size())
        return p->options[std::size_t(use.function)];
    return Format("Function %d", use.function);
}

std::string where(const ChannelUse& use)
{
    if (use.arm < 0)
        return {};
    std::string text = Format("Arm %d", use.arm + 1);
    if (use.meter >= 0)
        text += Format(" Meter %d", use.meter + 1);
    if (use.product >= 0)
        text += Format(" Product %d", use.product + 1);
    return text;
}

} // namespace

std::vector<HandOutSummary::Line> HandOutSummary::Lines(const ChannelHandOut& handOut, const CTarn3Doc* doc)
{
    std::vector<ChannelUse> uses = handOut.Uses();
    // Sorts by kind in enum order (pulse inputs, analog, digital inputs, digital outputs), then by
    // point; being stable, equal keys keep hand-out order.
    std::stable_sort(uses.begin(), uses.end(), [](const ChannelUse& a, const ChannelUse& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.point < b.point;
    });
    std::vector<Line> lines;
    for (const ChannelUse& use : uses)
        lines.push_back({channelName(use), functionName(use, doc), where(use)});
    return lines;
}

std::string HandOutSummary::Text(const std::vector<Line>& lines)
{
    std::size_t first = 0, second = 0;
    for (const Line& l : lines) {
        first = std::max(first, l.channel.size());
        second = std::max(second, l.function.size());
    }
    std::string text;
    for (const Line& l : lines) {
        // Columns are padded to the widest entry plus two spaces: beside "Digital Output 12",
        // "Analog 1" gets eleven spaces.
        std::string row = l.channel + std::string(first - l.channel.size() + 2, ' ') + l.function;
        // The padding before the place is added only when there is a place, so such rows end at
        // the function name.
        if (!l.where.empty())
            row += std::string(second - l.function.size() + 2, ' ') + l.where;
        text += row + "\n";
    }
    return text;
}

} // namespace velquist
