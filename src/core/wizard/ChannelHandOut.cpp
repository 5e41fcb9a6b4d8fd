/*
 * Turns the wizard's answers into controller program-code writes and a record of which I/O point
 * each function received. The constructor runs fixed passes in order: arm layout, pulse inputs,
 * pulse outputs, analog groups, digital outputs (with the injectors) and digital inputs. Each pass
 * appends to m_writes and m_uses through config, write and the point helpers. Pulse inputs share
 * the m_pulseInUse map, so the fixed meter trains must be placed before any free-input search.
 * Digital points come from the m_output and m_input cursors, which nextOutput and nextInput walk
 * through the boards in the controller's order, and a channel that finds no point goes to
 * m_unplaced instead of a write.
 */
#include "wizard/ChannelHandOut.h"

#include "model/CDirectory.h"
#include "text/Format.h"
#include "wizard/ArmTypeList.h"
#include "wizard/InjectorTypeList.h"

#include <algorithm>

namespace velquist {

namespace {

using Sheet = CTV3PropertySheet;

// The controller's function numbers of the points the wizard hands out.
namespace OutputFunction {
// Injector functions are bases: the k-th injector in hand-out order uses base + k, so injector 0's
// pump is 9 and injector 2's solenoid is 35.
constexpr int ProductPump = 1, FirstValve = 2, SecondValve = 3, Alarm = 4, Alarm2 = 5, General = 6, BlockValve = 7,
              InjectorPump = 9, InjectorSolenoid = 33, MeteredInjector = 57;
}
namespace InputFunction {
// InjectorFeedback is a base like the injector outputs (13 + injector number), and
// SystemPermissive1 is the first of three, giving 37, 38 and 39.
constexpr int SecuritySwitch = 1, SecuritySwitch2 = 2, Permissive = 3, Permissive2 = 4, HighFlow = 5, RemoteStart = 6,
              RemoteStopAll = 7, RemoteStop = 8, TransactionReset = 9, General = 10, TicketTray = 11,
              BlockValveFeedback = 12, InjectorFeedback = 13, SystemPermissive1 = 37;
}
namespace AnalogFunction {
constexpr int Temperature = 1, Density = 2, Pressure = 3, ControlValve = 4, GeneralOutput = 6;
}
// The signal kind written for every analog output, general or valve, in the same slot where input
// channels write their transducer kind.
constexpr int kAnalogOutputSignal = 4;
constexpr int kDensityPulseFunction = 1;
constexpr int kMeteredInjectorPulseFunction = 2; // + the metered injector's number
// Meter codes of the shared transducers and of the control valve.
constexpr int kMeterValveCode = 201, kTemperatureSourceCode = 402, kDensitySourceCode = 403, kPressureSourceCode = 501;
constexpr int kArmAddressCode = 701; // System, + arm index
constexpr int kInjectorCode = 810; // System, + 3 x injector number: type, arm, plumbing
constexpr int kFirstBoardInjectorNumber = 4; // board injectors are numbered after the metered ones

} // namespace

// Beyond fixing the write order, the sequence matters for digital inputs: injectors(), called from
// digitalOutputs(), takes injector feedback inputs from the input cursor before digitalInputs()
// hands out the arm and system inputs.
ChannelHandOut::ChannelHandOut(const CTV3PropertySheet& sheet) : m_sheet(sheet)
{
    armLayout();
    pulseInputs();
    pulseOutputs();
    analogGroups();
    digitalOutputs();
    digitalInputs();
}

// Config values always go to index 0; per-meter values go through write() with the Meter directory
// and index arm * 6 + meter.
void ChannelHandOut::config(int code, int n) { write(CDirectory::Config, code, 0, n); }

// Only number is set and text stays empty, so the writer stores the value as a number.
void ChannelHandOut::write(int directory, int code, int index, int n)
{
    CodeWrite w;
    w.directory = directory;
    w.code = code;
    w.index = index;
    w.number = n;
    m_writes.push_back(std::move(w));
}

void ChannelHandOut::armLayout()
{
    const int arms = m_sheet.ConfiguredArms();
    for (int a = 0; a < arms; ++a)
        write(CDirectory::System, kArmAddressCode + a, 0, m_sheet.arms[std::size_t(a)].address);
    // Config 1 holds the arm count, and arm a owns the pair 2 + 2a (its type's controller value)
    // and 3 + 2a (its product count), so the third arm uses codes 6 and 7.
    config(1, arms);
    for (int a = 0; a < arms; ++a) {
        config(2 + 2 * a, ArmTypeList::Value(m_sheet.arms[std::size_t(a)].type));
        config(3 + 2 * a, m_sheet.ProductsOf(a));
    }
    config(20, m_sheet.InjectorsAssigned());
    config(101, m_sheet.dualPulse ? 1 : 0);
    config(102, m_sheet.transmitterSecurity ? 1 : 0);
}

void ChannelHandOut::pulseInputs()
{
    // Meter trains come first because their inputs are fixed. Each frequency density transmitter
    // and then each metered injector takes the lowest input still free.
    meterPulseInputs();
    for (int a = 0; a < m_sheet.ConfiguredArms(); ++a)
        for (int m = 0; m < m_sheet.MetersOf(a); ++m)
            if (m_sheet.arms[std::size_t(a)].meters[std::size_t(m)].density == Sheet::Frequency)
                pulseInput(freePulseInput(), kDensityPulseFunction, a, m);
    // Numbers the metered injectors 0, 1, ... in injector order, the same numbering injectors()
    // gives them, since it also places metered ones first.
    int k = 0;
    for (int i = 0; i < m_sheet.InjectorsAssigned(); ++i)
        if (m_sheet.injectors[std::size_t(i)].type == InjectorTypeList::kMetered)
            pulseInput(freePulseInput(), kMeteredInjectorPulseFunction + k++, m_sheet.InjectorArm(i), -1);
}

// The meters' pulse trains sit on fixed inputs that depend on how many meters there are.
void ChannelHandOut::meterPulseInputs()
{
    struct Meter {
        int arm, meter;
    };
    std::vector<Meter> meters;
    for (int a = 0; a < m_sheet.ConfiguredArms(); ++a)
        for (int m = 0; m < m_sheet.MetersOf(a); ++m)
            meters.push_back({a, m});
    // Counts the meters across all configured arms; this count and the board options choose the
    // layout below.
    const int count = int(meters.size());
    // Ignores points outside the 12-entry map, and records the arm and meter only when i names a
    // meter in the list.
    auto take = [&](int j, std::size_t i, ChannelUse::MeterPulses train) {
        if (j < 0 || j >= int(m_pulseInUse.size()))
            return;
        m_pulseInUse[std::size_t(j)] = true;
        ChannelUse use;
        use.kind = ChannelUse::PulseInput;
        use.point = j;
        use.meterPulses = train;
        if (i < meters.size()) {
            use.arm = meters[i].arm;
            use.meter = meters[i].meter;
        }
        m_uses.push_back(use);
    };
    const bool dual = m_sheet.dualPulse;
    // Base board with exactly three meters: inputs 0, 1 and 2, one train each, with dual pulse
    // ignored.
    if (!m_sheet.extendedBoard && count == 3) {
        for (std::size_t i = 0; i < 3; ++i)
            take(int(i), i, ChannelUse::FirstTrain);
    } else if (count < 5) {
        for (std::size_t i = 0; i < meters.size(); ++i) {
            const int n = int(i);
            if (!dual) {
                take(n < 2 ? n : n + 4, i, ChannelUse::FirstTrain);
                continue;
            }
            take(3 * n, i, ChannelUse::FirstTrain);
            take(3 * n + 1, i, ChannelUse::SecondTrain);
            if (m_sheet.transmitterSecurity)
                take(3 * n + 2, i, ChannelUse::SecurityTrain);
        }
    } else if (!dual) {
        // Five or six single-train meters: the first three sit on inputs 0-2, the rest on 6, 7 and
        // 8.
        for (std::size_t i = 0; i < meters.size(); ++i)
            take(int(i) < 3 ? int(i) : int(i) + 3, i, ChannelUse::FirstTrain);
    } else {
        // Every input but, with five meters, 8 and 11 carries the meters' two trains.
        for (int j = 0; j < 12; ++j)
            if (count != 5 || (j != 8 && j != 11))
                take(j, meters.size(), ChannelUse::DualTrains);
    }
}

// The first free input from 2 upward below the inputs available, never 6 or 7; -1 for none.
int ChannelHandOut::freePulseInput() const
{
    // Without the extended board only points 2..5 are searched. With two single-train meters on 0
    // and 1, the first density input gets 2.
    for (int j = 2; j < m_sheet.PulseInputsAvailable(); ++j)
        if (j != 6 && j != 7 && !m_pulseInUse[std::size_t(j)])
            return j;
    return -1;
}

void ChannelHandOut::pulseInput(int j, int function, int arm, int meter)
{
    if (j < 0) {
        // A metered injector arrives with meter -1, and function - 1 turns its pulse function back
        // into its 1-based number.
        m_unplaced.push_back(meter >= 0 ? Format("Pulse input for the density of Arm %d Meter %d", arm + 1, meter + 1)
                                        : Format("Pulse input for Metered Injector %d", function - 1));
        return;
    }
    m_pulseInUse[std::size_t(j)] = true;
    // Pulse point j owns the codes from 103 + 4(j - 2): point 2 uses 103..105 and point 5 uses
    // 115..117. The fourth code of each block is never written, and the meter code only for
    // densities.
    const int base = kFirstPulseInputCode + 4 * (j - 2);
    config(base, function);
    config(base + 1, arm);
    if (meter >= 0)
        config(base + 2, meter);
    ChannelUse use;
    use.kind = ChannelUse::PulseInput;
    use.point = j;
    use.functionCode = base;
    use.function = function;
    use.arm = arm;
    use.meter = meter;
    m_uses.push_back(use);
}

void ChannelHandOut::pulseOutputs()
{
    for (int o = 0; o < Sheet::kPulseOutputs; ++o) {
        const Sheet::PulseOutput& out = m_sheet.pulseOutputs[std::size_t(o)];
        // Each pulse output owns five codes from 201 + 5o (201..205 and 206..210), written for
        // both outputs whether used or not.
        const int base = 201 + 5 * o;
        config(base, out.source);
        config(base + 1, out.selection);
        // Pulses per unit goes as text with three decimals, so number stays unset and the writer
        // takes its text branch.
        CodeWrite perUnit;
        perUnit.directory = CDirectory::Config;
        perUnit.code = base + 2;
        perUnit.text = Format("%7.3f", out.pulsesPerUnit);
        m_writes.push_back(perUnit);
        config(base + 3, out.volumeType);
        config(base + 4, out.maxFrequency);
    }
}

void ChannelHandOut::analogGroups()
{
    int up = 0;
    // Transducers from group 0 upward: every temperature one, then density, then pressure.
    struct Kind {
        int Sheet::Meter::*kind;
        int Sheet::Meter::*source;
        int lastChannelKind;
        int shared;
        int function;
        int sourceCode;
    };
    const Kind kinds[] = {
        {&Sheet::Meter::temperature, &Sheet::Meter::temperatureSource, Sheet::Rtd, Sheet::kTemperatureShared,
         AnalogFunction::Temperature, kTemperatureSourceCode},
        {&Sheet::Meter::density, &Sheet::Meter::densitySource, Sheet::Voltage, Sheet::kDensityShared,
         AnalogFunction::Density, kDensitySourceCode},
        {&Sheet::Meter::pressure, &Sheet::Meter::pressureSource, Sheet::Voltage, Sheet::kPressureShared,
         AnalogFunction::Pressure, kPressureSourceCode},
    };
    for (const Kind& k : kinds) {
        for (int a = 0; a < m_sheet.ConfiguredArms(); ++a) {
            for (int m = 0; m < m_sheet.MetersOf(a); ++m) {
                const Sheet::Meter& meter = m_sheet.arms[std::size_t(a)].meters[std::size_t(m)];
                const int kind = meter.*k.kind;
                // A kind from Current up to lastChannelKind takes the next group: temperature up
                // to RTD, density and pressure up to 1-5 V. Frequency density got a pulse input
                // instead. A shared transducer writes its source meter to the Meter directory and
                // takes no group.
                if (kind >= Sheet::Current && kind <= k.lastChannelKind)
                    analog(up++, k.function, a, m, kind);
                else if (kind == k.shared)
                    write(CDirectory::Meter, k.sourceCode, a * Sheet::kMeters + m, meter.*k.source);
            }
        }
    }
    // Outputs from group 5 downward: the general-purpose ones, then the analog valves.
    int down = Sheet::kAnalogChannels - 1;
    // General outputs take the top groups first: with two of them using 5 and 4, the first analog
    // valve lands on 3.
    for (int i = 0; i < m_sheet.generalAnalogOutputs; ++i)
        analog(down--, AnalogFunction::GeneralOutput, 0, 0, kAnalogOutputSignal);
    for (int a = 0; a < m_sheet.ConfiguredArms(); ++a)
        for (int m = 0; m < m_sheet.MetersOf(a); ++m)
            if (m_sheet.arms[std::size_t(a)].meters[std::size_t(m)].valve == Sheet::AnalogValve)
                analog(down--, AnalogFunction::ControlValve, a, m, kAnalogOutputSignal);
}

void ChannelHandOut::analog(int group, int function, int arm, int meter, int kind)
{
    // A group outside 0..5 is only reported, naming the arm and meter as they were passed.
    if (group < 0 || group >= Sheet::kAnalogChannels) {
        m_unplaced.push_back(Format("Analog channel for Arm %d Meter %d", arm + 1, meter + 1));
        return;
    }
    // Group g owns ten codes from 901 + 10g; only the first three and base + 4 are written.
    const int base = kFirstAnalogCode + 10 * group;
    config(base, function);
    config(base + 1, arm);
    config(base + 2, meter);
    config(base + 4, kind);
    ChannelUse use;
    use.kind = ChannelUse::AnalogChannel;
    use.point = group;
    use.functionCode = base;
    use.function = function;
    // General outputs wrote arm 0 and meter 0 into the codes, but their use keeps -1 so the
    // summary names no arm.
    if (function != AnalogFunction::GeneralOutput) {
        use.arm = arm;
        use.meter = meter;
    }
    m_uses.push_back(use);
}

void ChannelHandOut::digitalOutputs()
{
    const int arms = m_sheet.ConfiguredArms();
    for (int a = 0; a < arms; ++a) {
        for (int m = 0; m < m_sheet.MetersOf(a); ++m) {
            // Digital and two-stage valves both take two outputs, while analog valves already took
            // an analog group. The valve type of every meter goes to the Meter directory.
            const int valve = m_sheet.arms[std::size_t(a)].meters[std::size_t(m)].valve;
            if (valve != Sheet::AnalogValve) {
                output(OutputFunction::FirstValve, a, m);
                output(OutputFunction::SecondValve, a, m);
            }
            write(CDirectory::Meter, kMeterValveCode, a * Sheet::kMeters + m, valve);
        }
    }
    // All meters' valve outputs come before any pump or block valve, so the second arm's valves
    // precede the first arm's pump.
    for (int a = 0; a < arms; ++a) {
        const Sheet::Arm& arm = m_sheet.arms[std::size_t(a)];
        if (arm.productPump)
            for (int m = 0; m < m_sheet.MetersOf(a); ++m)
                output(OutputFunction::ProductPump, a, m);
        // Block valves take one output per product; meter 0 is passed, but point() drops it from
        // the use.
        if (ArmTypeList::IsSequential(arm.type) && arm.blockValveOutputs > 0)
            for (int p = 0; p < m_sheet.ProductsOf(a); ++p)
                output(OutputFunction::BlockValve, a, 0, p);
    }
    // Injector outputs follow the arm outputs and precede the alarms and general outputs.
    injectors();
    if (m_sheet.alarm)
        output(OutputFunction::Alarm);
    if (m_sheet.alarm2)
        output(OutputFunction::Alarm2);
    for (int i = 0; i < m_sheet.generalOutputs; ++i)
        output(OutputFunction::General);
}

// Metered injectors first, then types 1..6, then (numbered from 4 at least) the board ones.
void ChannelHandOut::injectors()
{
    // k runs on across all three passes. With one metered and two piston injectors they are 0, 1
    // and 2, and the board ones start at 4; with five of those the board ones start at 5.
    const int assigned = m_sheet.InjectorsAssigned();
    int k = 0;
    for (int i = 0; i < assigned; ++i) {
        const Sheet::Injector& injector = m_sheet.injectors[std::size_t(i)];
        if (injector.type != InjectorTypeList::kMetered)
            continue;
        const int arm = m_sheet.InjectorArm(i);
        output(OutputFunction::MeteredInjector + k, arm);
        if (injector.pumpOutput)
            output(OutputFunction::InjectorPump + k, arm);
        systemInjector(k++, i);
    }
    for (int i = 0; i < assigned; ++i) {
        const Sheet::Injector& injector = m_sheet.injectors[std::size_t(i)];
        // Only types from kPiston up to just below kMetered take points here; the solenoid output
        // goes only up to kPistonWithFeedback.
        if (injector.type < InjectorTypeList::kPiston || injector.type >= InjectorTypeList::kMetered)
            continue;
        const int arm = m_sheet.InjectorArm(i);
        if (injector.type <= InjectorTypeList::kPistonWithFeedback)
            output(OutputFunction::InjectorSolenoid + k, arm);
        if (injector.type == InjectorTypeList::kPistonWithFeedback)
            input(InputFunction::InjectorFeedback + k, arm);
        if (injector.pumpOutput)
            output(OutputFunction::InjectorPump + k, arm);
        systemInjector(k++, i);
    }
    k = std::max(k, kFirstBoardInjectorNumber);
    // Board injectors get their System records but no points here; nextOutput and nextInput skip
    // the board points they occupy.
    for (int i = 0; i < assigned; ++i)
        if (m_sheet.injectors[std::size_t(i)].type == InjectorTypeList::kBoard)
            systemInjector(k++, i);
}

void ChannelHandOut::systemInjector(int k, int injector)
{
    const Sheet::Injector& in = m_sheet.injectors[std::size_t(injector)];
    const int arm = m_sheet.InjectorArm(injector);
    // Injector k owns System 810 + 3k..812 + 3k. For k = 2 this writes 816 (type) and 817 (arm),
    // and 818 (plumbing) only when the arm has a meter per product.
    write(CDirectory::System, kInjectorCode + 3 * k, 0, in.type);
    write(CDirectory::System, kInjectorCode + 1 + 3 * k, 0, arm);
    if (ArmTypeList::HasMeterPerProduct(m_sheet.arms[std::size_t(arm)].type))
        write(CDirectory::System, kInjectorCode + 2 + 3 * k, 0, in.plumbing);
}

void ChannelHandOut::digitalInputs()
{
    for (int a = 0; a < m_sheet.ConfiguredArms(); ++a) {
        const Sheet::Arm& arm = m_sheet.arms[std::size_t(a)];
        if (ArmTypeList::IsSequential(arm.type) && arm.blockValveFeedback)
            for (int p = 0; p < m_sheet.ProductsOf(a); ++p)
                input(InputFunction::BlockValveFeedback, a, 0, p);
        // Per-arm inputs are handed out in this fixed order, after any block-valve feedback
        // inputs.
        const std::pair<bool, int> options[] = {
            {arm.highFlow, InputFunction::HighFlow},       {arm.remoteStart, InputFunction::RemoteStart},
            {arm.remoteStop, InputFunction::RemoteStop},   {arm.transactionReset, InputFunction::TransactionReset},
            {arm.ticketTray, InputFunction::TicketTray},   {arm.permissive, InputFunction::Permissive},
            {arm.permissive2, InputFunction::Permissive2},
        };
        for (const auto& [set, function] : options)
            if (set)
                input(function, a);
    }
    if (m_sheet.securitySwitch)
        input(InputFunction::SecuritySwitch);
    if (m_sheet.securitySwitch2)
        input(InputFunction::SecuritySwitch2);
    if (m_sheet.remoteStopAll)
        input(InputFunction::RemoteStopAll);
    for (int i = 0; i < 3; ++i)
        if (m_sheet.systemPermissive[std::size_t(i)])
            input(InputFunction::SystemPermissive1 + i);
    for (int i = 0; i < m_sheet.generalInputs; ++i)
        input(InputFunction::General);
}

void ChannelHandOut::output(int function, int arm, int meter, int product)
{
    // Takes the cursor's point and moves the cursor on before recording, so consecutive calls walk
    // the board order.
    const int n = m_output;
    m_output = nextOutput(n);
    point(ChannelUse::DigitalOutput, n, function, arm, meter, product);
}

void ChannelHandOut::input(int function, int arm, int meter, int product)
{
    const int n = m_input;
    m_input = nextInput(n);
    point(ChannelUse::DigitalInput, n, function, arm, meter, product);
}

// Four codes a point: function, arm, meter, product; a value that does not apply is not written.
void ChannelHandOut::point(ChannelUse::Kind kind, int n, int function, int arm, int meter, int product)
{
    // Point n's block starts at 501 + 4n for outputs or 301 + 4n for inputs, so output 3 uses
    // 513..516.
    const int base = (kind == ChannelUse::DigitalOutput ? kFirstOutputCode : kFirstInputCode) + 4 * n;
    config(base, function);
    if (arm >= 0)
        config(base + 1, arm);
    if (meter >= 0)
        config(base + 2, meter);
    if (product >= 0)
        config(base + 3, product);
    ChannelUse use;
    use.kind = kind;
    use.point = n;
    use.functionCode = base;
    use.function = function;
    use.arm = arm;
    // A product point names no meter in the summary, even though block valves write meter 0 to the
    // codes.
    use.meter = product >= 0 ? -1 : meter;
    use.product = product;
    m_uses.push_back(use);
}

// Outputs 3..13 on the base board, 14..29 on the extended board, then those of the additive
// boards beyond their board injectors' own, then 0..2, and last 30..37, the extended board's
// points that serve as inputs or outputs.
int ChannelHandOut::nextOutput(int n) const
{
    // Without the extended board or additive boards, 13 goes to 14, then 38, which equals 38 +
    // 20·0, so 0; after 2 comes 3, then 30. With one board holding three board injectors, 29 goes
    // to 30, then 38, then 44, and 58 ends the board.
    const int boards = m_sheet.additiveBoards;
    int m = n + 1;
    if (m == 14 && !m_sheet.extendedBoard)
        m = 38;
    if (m == 30)
        m = 38;
    if (m == 38 && boards > 0)
        m += 2 * m_sheet.BoardInjectors();
    if (m == 38 + 20 * boards)
        m = 0;
    // Checked last, so the jump to 30 is not caught by the 30 → 38 step above.
    if (m == 3)
        m = 30;
    return m;
}

// Inputs 6..10 on the base board, 11..14 on the extended board, then the additive boards',
// then 0..5, and last 15..22, after the shared points the outputs took.
int ChannelHandOut::nextInput(int n) const
{
    // Each additive board gives ten inputs, one skipped per board injector: one board with three
    // board injectors runs 26..32 before 0.
    const int boards = m_sheet.additiveBoards;
    int m = n + 1;
    if (m == 11 && !m_sheet.extendedBoard)
        m = 23;
    if (m == 15)
        m = 23;
    if (m == 23 && boards > 0)
        m += m_sheet.BoardInjectors();
    if (m == 23 + 10 * boards)
        m = 0;
    // Shared points start at 15, and the excess of OutputsUsed over OutputsAvailable - 8 is
    // skipped: an excess of 3 continues at 18, and none at 15. Checked last for the same reason as
    // in nextOutput.
    if (m == 6)
        m = 15 + std::max(0, m_sheet.OutputsUsed() - (m_sheet.OutputsAvailable() - 8));
    return m;
}

} // namespace velquist
