/*
 * Holds the wizard's answers and derives the counts that the pages and AnswerCheck judge them by.
 * An arm is configured only when it and every arm before it are used and within ArmLimit, so
 * per-arm totals skip everything from the first unused arm on. The Check methods compare these
 * totals with the board's capacities and return the wizard's message text, or empty. The choice
 * limits and the page tests tell a page what it may offer given the other answers.
 */
#include "wizard/CTV3PropertySheet.h"

#include "text/Format.h"
#include "wizard/ArmTypeList.h"
#include "wizard/InjectorTypeList.h"

#include <algorithm>

namespace velquist {

CTV3PropertySheet::CTV3PropertySheet()
{
    // Arm addresses default to the 1-based arm number.
    for (int a = 0; a < kArms; ++a)
        arms[std::size_t(a)].address = a + 1;
}

bool CTV3PropertySheet::ArmConfigured(int arm) const
{
    if (arm < 0 || arm >= ArmLimit())
        return false;
    // An unused arm at or before this one ends the configured run, so arm 2 is not configured
    // while arm 1 is unused.
    for (int a = 0; a <= arm; ++a)
        if (arms[std::size_t(a)].type == ArmTypeList::kNotUsed)
            return false;
    return true;
}

int CTV3PropertySheet::ConfiguredArms() const
{
    int n = 0;
    while (ArmConfigured(n))
        ++n;
    return n;
}

int CTV3PropertySheet::MetersOf(int arm) const
{
    return ArmConfigured(arm) ? ArmTypeList::Meters(arms[std::size_t(arm)].type) : 0;
}

int CTV3PropertySheet::ProductsOf(int arm) const
{
    return ArmConfigured(arm) ? ArmTypeList::Products(arms[std::size_t(arm)].type) : 0;
}

bool CTV3PropertySheet::ShareSourceMeter(int source, int& arm, int& meter)
{
    if (source < 1 || source > kArms * kMeters)
        return false;
    // Sources are 1-based over kMeters slots per arm: source 1 is arm 0 meter 0, and source
    // kMeters + 1 is arm 1 meter 0.
    arm = (source - 1) / kMeters;
    meter = (source - 1) % kMeters;
    return true;
}

int CTV3PropertySheet::MetersUsed() const
{
    int n = 0;
    for (int a = 0; a < kArms; ++a)
        n += MetersOf(a);
    return n;
}

int CTV3PropertySheet::Products() const
{
    int n = 0;
    for (int a = 0; a < kArms; ++a)
        n += ProductsOf(a);
    return n;
}

int CTV3PropertySheet::InjectorsAssigned() const
{
    int n = 0;
    for (int a = 0; a < kArms; ++a)
        if (ArmConfigured(a))
            n += arms[std::size_t(a)].injectors;
    return std::min(n, kInjectors);
}

int CTV3PropertySheet::InjectorsOfType(int type) const
{
    const int assigned = InjectorsAssigned();
    int n = 0;
    for (int k = 0; k < assigned; ++k)
        n += injectors[std::size_t(k)].type == type ? 1 : 0;
    return n;
}

int CTV3PropertySheet::MeteredInjectors() const { return InjectorsOfType(InjectorTypeList::kMetered); }

int CTV3PropertySheet::BoardInjectors() const { return InjectorsOfType(InjectorTypeList::kBoard); }

int CTV3PropertySheet::InjectorArm(int injector) const
{
    int first = 0;
    // Injectors are numbered through the configured arms in order. With arms of 2 and 3 injectors,
    // injectors 0..1 belong to arm 0 and 2..4 to arm 1. An index past those, negative, or at
    // kInjectors or above gives -1.
    for (int a = 0; a < kArms && ArmConfigured(a); ++a) {
        first += arms[std::size_t(a)].injectors;
        if (injector < first)
            return injector >= 0 && injector < kInjectors ? a : -1;
    }
    return -1;
}

int CTV3PropertySheet::InputsAvailable() const
{
    // Each additive board adds 10 inputs and 20 outputs, and each board injector takes one input
    // and two outputs. With the base board, one additive board and two board injectors, inputs are
    // 11 + 10 - 2 = 19 and outputs are 14 + 20 - 4 = 30.
    return (extendedBoard ? 23 : 11) + 10 * additiveBoards - BoardInjectors();
}

int CTV3PropertySheet::OutputsAvailable() const
{
    return (extendedBoard ? 38 : 14) + 20 * additiveBoards - 2 * BoardInjectors();
}

int CTV3PropertySheet::InputsUsed() const
{
    int n = 0;
    for (int a = 0; a < kArms; ++a) {
        if (!ArmConfigured(a))
            continue;
        const Arm& arm = arms[std::size_t(a)];
        // Block valve feedback takes one input per product, and only on sequential arms.
        if (ArmTypeList::IsSequential(arm.type) && arm.blockValveFeedback)
            n += ProductsOf(a);
        for (bool flag : {arm.remoteStart, arm.remoteStop, arm.transactionReset, arm.ticketTray, arm.highFlow,
                          arm.permissive, arm.permissive2})
            n += flag ? 1 : 0;
    }
    n += InjectorsOfType(InjectorTypeList::kPistonWithFeedback);
    for (bool flag : {securitySwitch, securitySwitch2, remoteStopAll, systemPermissive[0], systemPermissive[1],
                      systemPermissive[2]})
        n += flag ? 1 : 0;
    return n + generalInputs;
}

int CTV3PropertySheet::OutputsUsed() const
{
    int n = 0;
    for (int a = 0; a < kArms; ++a) {
        if (!ArmConfigured(a))
            continue;
        const Arm& arm = arms[std::size_t(a)];
        for (int m = 0; m < MetersOf(a); ++m)
            n += arm.meters[std::size_t(m)].valve != AnalogValve ? 2 : 0;
        // Block valves belong to sequential arms only: a value left from an earlier type of
        // the arm is not counted (nor written).
        if (ArmTypeList::IsSequential(arm.type) && arm.blockValveOutputs > 0)
            n += ProductsOf(a);
        // A product pump takes one output per meter of the arm.
        if (arm.productPump)
            n += MetersOf(a);
    }
    const int assigned = InjectorsAssigned();
    for (int k = 0; k < assigned; ++k) {
        const Injector& injector = injectors[std::size_t(k)];
        if (injector.type == InjectorTypeList::kPiston || injector.type == InjectorTypeList::kPistonWithFeedback ||
            injector.type == InjectorTypeList::kMetered)
            ++n;
        // A pump output is handed out to the injectors that are written with one.
        if (injector.pumpOutput && injector.type != InjectorTypeList::kNotUsed &&
            injector.type != InjectorTypeList::kBoard)
            ++n;
    }
    n += (alarm ? 1 : 0) + (alarm2 ? 1 : 0);
    return n + generalOutputs;
}

int CTV3PropertySheet::PulseInputsUsed() const
{
    int n = 0;
    for (int a = 0; a < kArms; ++a)
        for (int m = 0; m < MetersOf(a); ++m)
            n += 1 + (dualPulse ? 1 : 0) + (transmitterSecurity ? 1 : 0) +
                 (arms[std::size_t(a)].meters[std::size_t(m)].density == Frequency ? 1 : 0);
    return n + MeteredInjectors();
}

int CTV3PropertySheet::AnalogUsed() const
{
    int n = 0;
    for (int a = 0; a < kArms; ++a) {
        for (int m = 0; m < MetersOf(a); ++m) {
            const Meter& meter = arms[std::size_t(a)].meters[std::size_t(m)];
            n += meter.valve == AnalogValve ? 1 : 0;
            // Every temperature type from Current to Rtd, in the enum's order, takes one analog
            // channel.
            n += meter.temperature >= Current && meter.temperature <= Rtd ? 1 : 0;
            n += meter.density == Current || meter.density == Voltage ? 1 : 0;
            n += meter.pressure == Current || meter.pressure == Voltage ? 1 : 0;
        }
    }
    return n + generalAnalogOutputs;
}

std::string CTV3PropertySheet::CheckIo() const
{
    const int inUsed = InputsUsed(), inAvailable = InputsAvailable();
    const int outUsed = OutputsUsed(), outAvailable = OutputsAvailable();
    if (inUsed > inAvailable)
        return Format("Configured inputs (%d) exceed limit (%d). Reduce selected inputs.", inUsed, inAvailable);
    if (outUsed > outAvailable)
        return Format("Configured outputs (%d) exceed limit (%d). Reduce selected outputs.", outUsed, outAvailable);
    // Eight points of the extended board serve as inputs or as outputs.
    if (extendedBoard && (inAvailable - inUsed) + (outAvailable - outUsed) < 8)
        return Format("Combined inputs and outputs (%d)exceed maximum (%d). Reduce digital inputs or digital outputs.",
                      inUsed + outUsed, inAvailable + outAvailable - 8);
    return {};
}

std::string CTV3PropertySheet::CheckAnalog(bool configured) const
{
    // The test is the same either way; the flag only picks the wording.
    if (AnalogUsed() <= kAnalogChannels)
        return {};
    return configured ? "Analog I/O channels configured exceeds that available (6)"
                      : "Analog I/O channels requested exceeds that available (6)";
}

std::string CTV3PropertySheet::CheckInjectors() const
{
    if (MeteredInjectors() > kMaxMeteredInjectors)
        return Format("The maximum number of Metered Injectors (%d) is already used. No more can be assigned.",
                      kMaxMeteredInjectors);
    if (PulseInputsUsed() > PulseInputsAvailable())
        return Format("Pulse inputs requested (%d) exceed those available (%d). Reduce the metered injectors.",
                      PulseInputsUsed(), PulseInputsAvailable());
    if (BoardInjectors() > MaxBoardInjectors())
        return Format("The maximum number of Additive Board Injectors (%d) is already used. No more can be assigned.",
                      MaxBoardInjectors());
    return {};
}

int CTV3PropertySheet::LastArmTypeChoice(int arm) const
{
    const int own = MetersOf(arm);
    // The arm's own meters are added back so that it can keep or change its type. With capacity 6
    // and 5 used, 2 of them this arm's, 3 are left and the last choice is min(6 + 3, 12) = 9, a
    // 3-product ratio arm.
    const int left = MeterCapacity() - MetersUsed() + own;
    if (left <= 0)
        return ArmTypeList::kNotUsed;
    // One meter left: no side-stream arm, which needs two.
    if (left == 1)
        return ArmTypeList::kLastSequential;
    return std::min(ArmTypeList::kLastSequential + left, ArmTypeList::kLastRatio);
}

int CTV3PropertySheet::InjectorLimit(int arm) const
{
    const int own = ArmConfigured(arm) ? arms[std::size_t(arm)].injectors : 0;
    // The arm's own injectors are added back, so they count as free for that arm.
    return kInjectors - InjectorsAssigned() + own;
}

bool CTV3PropertySheet::TransmitterSecurityAllowed() const
{
    return dualPulse && MetersUsed() < (extendedBoard ? 5 : 3);
}

bool CTV3PropertySheet::FrequencyDensityAllowed(int arm, int meter) const
{
    // A meter already on frequency density keeps the choice, because its pulse input is already
    // counted; otherwise a free pulse input is needed.
    if (arms[std::size_t(arm)].meters[std::size_t(meter)].density == Frequency)
        return true;
    return PulseInputsUsed() < PulseInputsAvailable();
}

bool CTV3PropertySheet::ArmPageApplies(int arm) const
{
    // An arm's page applies only when the previous arm is configured and, if this arm has no
    // meters yet, some meter capacity is left.
    if (arm < 0 || arm >= ArmLimit())
        return false;
    if (arm > 0 && !ArmConfigured(arm - 1))
        return false;
    const int own = MetersOf(arm);
    return !(own == 0 && MetersUsed() >= MeterCapacity());
}

bool CTV3PropertySheet::MeterPageApplies(int arm, int meter) const
{
    if (!ArmConfigured(arm))
        return false;
    // The first meter page applies to any configured arm; later pages apply only to
    // meter-per-product arms with more meters than that index.
    return meter == 0 || (ArmTypeList::HasMeterPerProduct(arms[std::size_t(arm)].type) && MetersOf(arm) > meter);
}

int CTV3PropertySheet::LastInjectorTypeChoice() const
{
    // Without additive boards the offered injector types end at the metered type, which
    // AnswerCheck uses as the upper bound.
    return additiveBoards > 0 ? InjectorTypeList::kBoard : InjectorTypeList::kMetered;
}

} // namespace velquist
