#pragma once

#include <array>
#include <string>

namespace velquist {

// The answers of the new-configuration wizard and the account of the I/O they use. The pages
// (and the command line's answer file) read and write the answers; the counts, capacities
// and checks below are what the pages show and refuse. Arms, meters and injectors are
// 0-based; injectors are numbered across the arms, arm 1's first.
class CTV3PropertySheet {
public:
    static constexpr int kArms = 6;
    static constexpr int kMeters = 6;
    static constexpr int kInjectors = 24;
    static constexpr int kPulseOutputs = 2;
    static constexpr int kPorts = 9;
    static constexpr int kAnalogChannels = 6;
    static constexpr int kMaxMeteredInjectors = 4;
    static constexpr int kMaxAdditiveBoards = 2;

    enum Valve { DigitalValve = 0, TwoStageValve = 1, AnalogValve = 2 };
    // Transducer kinds. Temperature: none, 4-20 mA, 1-5 V, RTD, shared. Density: none,
    // 4-20 mA, 1-5 V, frequency, shared. Pressure: none, 4-20 mA, 1-5 V, shared.
    enum Transducer { NoTransducer = 0, Current = 1, Voltage = 2, Rtd = 3, Frequency = 3 };
    static constexpr int kTemperatureShared = 4;
    static constexpr int kDensityShared = 4;
    static constexpr int kPressureShared = 3;
    static constexpr int kVolumeTypes = 5; // IV, GV, GST, GSV, Mass

    struct Meter {
        int valve = DigitalValve;
        int temperature = NoTransducer;
        int density = NoTransducer;
        int pressure = NoTransducer;
        // The meter whose transducer a shared one uses: ShareSource(arm, meter), 0 for none.
        int temperatureSource = 0;
        int densitySource = 0;
        int pressureSource = 0;
    };
    struct Arm {
        int type = 0; // index into ArmTypeList
        int address = 0;
        int injectors = 0;
        bool productPump = true;
        // Negative: not asked yet (a sequential arm's detail page makes it 1 when first shown).
        int blockValveOutputs = -1;
        bool blockValveFeedback = false;
        bool remoteStart = false;
        bool remoteStop = false;
        bool transactionReset = false;
        bool ticketTray = false;
        bool highFlow = false;
        bool permissive = false;
        bool permissive2 = false;
        std::array<Meter, kMeters> meters{};
    };
    struct Injector {
        int type = 0; // index into InjectorTypeList
        bool pumpOutput = false;
        int plumbing = 0; // bit 0 meter 1 ... bit 5 meter 6; 0 downstream of the meters
    };
    struct PulseOutput {
        int source = 0; // arm number 1..6, 0 not used
        int selection = 0; // 0 the arm's total, n meter n
        int volumeType = 0;
        double pulsesPerUnit = 1.0;
        int maxFrequency = 0;
    };

    CTV3PropertySheet();

    // The answers, with the wizard's initial values.
    int port = 1;
    bool secondDisplay = true;
    bool extendedBoard = true;
    int additiveBoards = 0;
    std::array<Arm, kArms> arms{};
    bool dualPulse = false;
    bool transmitterSecurity = false;
    std::array<PulseOutput, kPulseOutputs> pulseOutputs{};
    std::array<Injector, kInjectors> injectors{};
    bool securitySwitch = false;
    bool securitySwitch2 = false;
    bool remoteStopAll = false;
    std::array<bool, 3> systemPermissive{};
    int generalInputs = 0;
    bool alarm = false;
    bool alarm2 = false;
    int generalOutputs = 0;
    int generalAnalogOutputs = 0;

    // An arm counts when it has a type, lies within the arms the displays allow and every
    // arm before it counts too (a type left on an arm behind an unused one is not written).
    bool ArmConfigured(int arm) const;
    int ConfiguredArms() const;
    // Arms the displays allow: 2 without the second display, else 6.
    int ArmLimit() const { return secondDisplay ? kArms : 2; }
    int MetersOf(int arm) const;
    int ProductsOf(int arm) const;
    // The share-source value of a meter, and back (0 = none).
    static int ShareSource(int arm, int meter) { return arm * kMeters + meter + 1; }
    static bool ShareSourceMeter(int source, int& arm, int& meter);

    // Derived counts, over the configured arms and the injectors they own.
    int MetersUsed() const;
    int Products() const;
    int InjectorsAssigned() const;
    int InjectorsOfType(int type) const;
    int MeteredInjectors() const;
    int BoardInjectors() const;
    // The arm owning injector k, -1 for an injector no configured arm owns.
    int InjectorArm(int injector) const;

    // Capacities.
    int MeterCapacity() const { return extendedBoard ? 6 : 3; }
    int InputsAvailable() const;
    int OutputsAvailable() const;
    int PulseInputsAvailable() const { return extendedBoard ? 12 : 6; }
    int MaxBoardInjectors() const { return 10 * additiveBoards; }

    // What the answers use.
    int InputsUsed() const;
    int OutputsUsed() const;
    int PulseInputsUsed() const;
    int AnalogUsed() const;

    // The checks, each giving the first message that refuses the answers, or empty.
    // Digital inputs, outputs and (with the extended board) both together.
    std::string CheckIo() const;
    // More than six analog channels; `configured` picks the shared-I/O page's wording.
    std::string CheckAnalog(bool configured) const;
    // Metered injectors, pulse inputs and board injectors, as the additive page checks them.
    std::string CheckInjectors() const;

    // What the pages offer.
    // The last arm type index an arm page lists for `arm`.
    int LastArmTypeChoice(int arm) const;
    // The most injectors `arm` may be given.
    int InjectorLimit(int arm) const;
    bool TransmitterSecurityAllowed() const;
    bool FrequencyDensityAllowed(int arm, int meter) const;
    bool ArmPageApplies(int arm) const;
    bool ArmDetailPageApplies(int arm) const { return ArmConfigured(arm); }
    bool MeterPageApplies(int arm, int meter) const;
    bool InjectorPageApplies(int injector) const { return injector < InjectorsAssigned(); }
    // The last injector type offered: the board injector only with an additive board.
    int LastInjectorTypeChoice() const;
};

} // namespace velquist
