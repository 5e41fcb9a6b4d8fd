/*
 * Validates a complete answer set by running the page checks in page order and returning the first
 * message. The arm types are replayed into a copy of the sheet one arm at a time, so each arm is
 * judged only by the meters of the arms before it, as the arm pages would have seen it. Later
 * checks use the answers as given. The per-page loops refuse what a page would not have offered,
 * and the sheet's CheckAnalog, CheckInjectors and CheckIo supply the limit messages.
 */
#include "wizard/AnswerCheck.h"

#include "text/Format.h"
#include "wizard/ArmTypeList.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/InjectorTypeList.h"

namespace velquist {

namespace {

using Sheet = CTV3PropertySheet;

// The arm pages, one after the other, each seeing the arms before it.
std::string checkArms(const Sheet& answers)
{
    // The copy keeps every answer but the arm types, which start unused and are set only after
    // each arm passes, so MetersUsed counts earlier arms only.
    Sheet s = answers;
    for (auto& arm : s.arms)
        arm.type = ArmTypeList::kNotUsed;
    bool ended = false;
    for (int a = 0; a < Sheet::kArms; ++a) {
        const Sheet::Arm& want = answers.arms[std::size_t(a)];
        // An unused arm ends the list. Arm 1 must be used, an unused arm may have no injectors,
        // and any used arm after an unused one is refused.
        if (want.type == ArmTypeList::kNotUsed) {
            if (a == 0)
                return "Arm 1 cannot be \"Arm Not Used\": the wizard needs at least one arm";
            if (want.injectors > 0)
                return Format("Arm %d is not used and cannot have additive injectors", a + 1);
            ended = true;
            continue;
        }
        if (ended)
            return Format("Arm %d cannot be configured after an unused arm", a + 1);
        // ArmLimit is read from the copy, which keeps the answers' own settings apart from the arm
        // types.
        if (a >= s.ArmLimit())
            return Format("Arm %d cannot be configured without the second display (only arms 1 and 2)", a + 1);
        if (!s.ArmPageApplies(a))
            return Format("Arm %d cannot be configured: the arms before it use all %d meters", a + 1,
                          s.MeterCapacity());
        // LastArmTypeChoice caps the list by the meters left. For example, capacity 4 with 3
        // already used leaves 1, so only types up to 6 (one meter each) pass and side-stream or
        // ratio arms are refused.
        if (want.type > s.LastArmTypeChoice(a))
            return Format("Arm %d: a %s needs %d meters; %d of the %d meters are left", a + 1,
                          ArmTypeList::Text(want.type).c_str(), ArmTypeList::Meters(want.type),
                          s.MeterCapacity() - s.MetersUsed(), s.MeterCapacity());
        s.arms[std::size_t(a)].type = want.type;
    }
    return {};
}

// What the arm detail pages disable.
std::string checkArmOptions(const Sheet& s)
{
    // Only configured arms are checked, so options left on arms after the first unused one are
    // ignored.
    for (int a = 0; a < s.ConfiguredArms(); ++a) {
        const Sheet::Arm& arm = s.arms[std::size_t(a)];
        if (!ArmTypeList::IsSequential(arm.type) && (arm.blockValveOutputs > 0 || arm.blockValveFeedback))
            return Format("Arm %d: block valve outputs and feedback are for sequential blending arms only", a + 1);
    }
    // The meter limit in the message matches TransmitterSecurityAllowed: fewer than 5 on the
    // extended board, fewer than 3 otherwise.
    if (s.transmitterSecurity && !s.TransmitterSecurityAllowed())
        return Format("Transmitter security needs dual pulse transmitters and fewer than %d meters",
                      s.extendedBoard ? 5 : 3);
    return {};
}

std::string checkShare(const Sheet& s, int a, int m, const char* what, int source)
{
    int arm = 0, meter = 0;
    // The source must decode to an arm and meter, name a meter that arm really has, and not be the
    // checked meter itself.
    if (!Sheet::ShareSourceMeter(source, arm, meter) || meter >= s.MetersOf(arm) || (arm == a && meter == m))
        return Format("Arm %d Meter %d: the %s transducer shares no other configured meter's", a + 1, m + 1, what);
    return {};
}

std::string checkMeters(const Sheet& s)
{
    for (int a = 0; a < s.ConfiguredArms(); ++a) {
        for (int m = 0; m < s.MetersOf(a); ++m) {
            const Sheet::Meter& meter = s.arms[std::size_t(a)].meters[std::size_t(m)];
            std::string problem;
            if (meter.temperature == Sheet::kTemperatureShared)
                problem = checkShare(s, a, m, "temperature", meter.temperatureSource);
            if (problem.empty() && meter.density == Sheet::kDensityShared)
                problem = checkShare(s, a, m, "density", meter.densitySource);
            if (problem.empty() && meter.pressure == Sheet::kPressureShared)
                problem = checkShare(s, a, m, "pressure", meter.pressureSource);
            if (!problem.empty())
                return problem;
        }
    }
    // The meter pages check analog channels with the "requested" wording.
    return s.CheckAnalog(false);
}

std::string checkInjectors(const Sheet& s)
{
    // InjectorsAssigned counts only injectors of configured arms and is capped at kInjectors, so
    // the index stays inside injectors.
    for (int k = 0; k < s.InjectorsAssigned(); ++k) {
        const Sheet::Injector& in = s.injectors[std::size_t(k)];
        const int arm = s.InjectorArm(k);
        if (in.type > s.LastInjectorTypeChoice())
            return Format("Additive %d: an %s needs an additive interface board", k + 1,
                          InjectorTypeList::Text(in.type).c_str());
        if (in.type == InjectorTypeList::kBoard && in.pumpOutput)
            return Format("Additive %d: an %s has no pump output", k + 1, InjectorTypeList::Text(in.type).c_str());
        // Plumbing is a bit mask of the arm's meters. Only ratio and side-stream arms may set it,
        // and it must fit the meters: 2 meters allow masks below 4.
        if (in.plumbing != 0 && !ArmTypeList::HasMeterPerProduct(s.arms[std::size_t(arm)].type))
            return Format("Additive %d: meters can be chosen only on ratio and side-stream arms", k + 1);
        if (in.plumbing >= (1 << s.MetersOf(arm)))
            return Format("Additive %d: Arm %d has %d meters", k + 1, arm + 1, s.MetersOf(arm));
    }
    // After the per-injector checks come the sheet's injector limits, then the input and output
    // totals.
    std::string problem = s.CheckInjectors();
    return problem.empty() ? s.CheckIo() : problem;
}

std::string checkPulseOutputs(const Sheet& s)
{
    for (int o = 0; o < Sheet::kPulseOutputs; ++o) {
        const Sheet::PulseOutput& out = s.pulseOutputs[std::size_t(o)];
        // Source 0 leaves the output unused. Other sources are 1-based arm numbers, and a
        // selection above 0 is a 1-based meter, which needs a meter-per-product arm with at least
        // that many meters.
        if (out.source == 0)
            continue;
        const int arm = out.source - 1;
        if (!s.ArmConfigured(arm))
            return Format("Pulse Output #%d: Arm %d is not configured", o + 1, out.source);
        const bool meters = ArmTypeList::HasMeterPerProduct(s.arms[std::size_t(arm)].type);
        if (out.selection > 0 && (!meters || out.selection > s.MetersOf(arm)))
            return Format("Pulse Output #%d: Arm %d offers no Meter %d Pulses", o + 1, out.source, out.selection);
    }
    return {};
}

} // namespace

std::string AnswerCheck::Check(const CTV3PropertySheet& answers)
{
    // Checks run in page order and stop at the first message. The analog and I/O checks after the
    // loop use the "configured" wording of CheckAnalog.
    for (const auto& check : {checkArms, checkArmOptions, checkMeters, checkInjectors, checkPulseOutputs}) {
        std::string problem = check(answers);
        if (!problem.empty())
            return problem;
    }
    std::string problem = answers.CheckAnalog(true);
    return problem.empty() ? answers.CheckIo() : problem;
}

} // namespace velquist
