/*
 * Builds the Config directory's program codes section by section through one CodeTable. Each
 * section sets its controller group before adding its codes. The result keeps the order of the
 * calls in Build: arm layout at 1-20, pulse inputs from 103, pulse outputs from 201, digital
 * inputs from 301, digital outputs from 501 and analog groups from 901. The option lists below
 * give the names behind the indices that the choice codes store.
 */
#include "ConfigCodes.h"

#include "CodeTable.h"

namespace velquist::sim {

namespace {

// Controller group numbers of the Config sections.
constexpr std::uint8_t kGroupArmLayout = 11;
// Pulse inputs and pulse outputs share group 0, and each of their sections sets it itself.
constexpr std::uint8_t kGroupPulse = 0;
constexpr std::uint8_t kGroupDigitalInputs = 1;
constexpr std::uint8_t kGroupDigitalOutputs = 2;
constexpr std::uint8_t kGroupAnalog = 3;

// Index 0 stores "No" and 1 stores "Yes".
const std::vector<std::string> kNoYes{"No", "Yes"};

void AddArmLayout(CodeTable& t)
{
    t.SetGroup(kGroupArmLayout);
    // At least one arm and at most kArms (6).
    t.Int(1, "Configured Load Arms", 1, ConfigCodes::kArms, "Number of load arms in use, arm 1 first");
    for (int i = 0; i < ConfigCodes::kArms; ++i) {
        // Each arm takes two consecutive codes: arm 1 uses 2 and 3, and arm 6 uses 12 and 13. This
        // leaves 14-19 for the hybrid counts below.
        t.Choice(2 + 2 * i, Numbered("Arm %d Type", i + 1), ConfigCodes::ArmTypes(),
                 "How the arm delivers its products");
        t.Int(3 + 2 * i, Numbered("Arm %d Products", i + 1), 1, 6,
              "Products delivered through the arm; ratio arms have one meter per product");
    }
    for (int i = 0; i < ConfigCodes::kArms; ++i)
        t.Int(14 + i, Numbered("Arm %d Hybrid Ratio Meters{H", i + 1), 0, 5,
              "Ratio meters of a hybrid arm; the arm has one more meter for its sequential products");
    // Code 20 follows the six hybrid counts at 14-19.
    t.Int(20, "Additive Injectors", 0, 24, "Number of additive injectors assigned to the arms");
}

void AddPulseInputs(CodeTable& t)
{
    t.SetGroup(kGroupPulse);
    t.Choice(101, "Dual Pulse Transmitters", kNoYes, "Every meter delivers two pulse trains");
    t.Choice(102, "Pulse Transmitter Security", kNoYes, "Every meter uses one more pulse input for security");
    for (int j = 0; j < ConfigCodes::kPulseInputs; ++j) {
        // Four codes per input: the first input, numbered 3, uses 103-106, and the tenth, numbered
        // 12, uses 139-142.
        const int base = 103 + 4 * j;
        const int input = j + 3;
        t.Choice(base, Numbered("Pulse Input %d Function", input), ConfigCodes::PulseInputFunctions(),
                 "What the pulse input counts");
        t.Int(base + 1, Numbered("Pulse Input %d Arm", input), 0, 5, "Load arm of the input (0 = arm 1)");
        t.Int(base + 2, Numbered("Pulse Input %d Meter", input), 0, 5, "Meter of the input (0 = meter 1)");
        t.Float(base + 3, Numbered("Pulse Input %d Pulses per Unit", input), 0.001, 9999.999, 3,
                "Pulses the transmitter sends per unit of volume, or per density step");
    }
}

void AddPulseOutputs(CodeTable& t)
{
    t.SetGroup(kGroupPulse);
    // Index 0 sends the arm total, and 1-6 send a single meter's volume.
    const std::vector<std::string> selections{"Arm Total", "Meter 1", "Meter 2", "Meter 3",
                                              "Meter 4",   "Meter 5", "Meter 6"};
    const std::vector<std::string> volumes{"IV", "GV", "GST", "GSV", "Mass"};
    for (int o = 0; o < ConfigCodes::kPulseOutputs; ++o) {
        // Five codes per output: output 1 uses 201-205 and output 2 uses 206-210.
        const int base = 201 + 5 * o;
        const int output = o + 1;
        // This arm number counts from 1, with 0 meaning the output is off, unlike the arm codes of
        // the inputs, which count from 0.
        t.Int(base, Numbered("Pulse Output %d Source Arm", output), 0, 6, "Arm whose delivery is sent (0 = not used)");
        t.Choice(base + 1, Numbered("Pulse Output %d Selection", output), selections,
                 "Send the arm's total or one meter's volume");
        t.Float(base + 2, Numbered("Pulse Output %d Pulses per Unit", output), 0.001, 1000, 3,
                "Output pulses per unit of volume");
        t.Choice(base + 3, Numbered("Pulse Output %d Volume Type", output), volumes, "Volume the pulses stand for");
        t.Int(base + 4, Numbered("Pulse Output %d Maximum Frequency", output), 0, 3500,
              "Highest output frequency in Hz");
    }
}

// Four codes per point: function, arm, meter, product (arm, meter and product 0-based).
void AddDigitalPoints(CodeTable& t, int first, int count, const char* kind, const std::vector<std::string>& functions)
{
    for (int n = 0; n < count; ++n) {
        // In a section starting at 301, point 1 uses 301-304 and digital input 23 ends at 392.
        const int base = first + 4 * n;
        const std::string point = std::string(kind) + " " + std::to_string(n + 1);
        // Width 2 because the function lists have more than ten options.
        t.Choice(base, point + " Function", functions, "What the point is used for", 2);
        t.Int(base + 1, point + " Arm", 0, 5, "Load arm of the point (0 = arm 1)");
        t.Int(base + 2, point + " Meter", 0, 5, "Meter of the point (0 = meter 1)");
        t.Int(base + 3, point + " Product", 0, 5, "Product of the point (0 = product 1)");
    }
}

void AddAnalogGroups(CodeTable& t)
{
    t.SetGroup(kGroupAnalog);
    for (int g = 0; g < ConfigCodes::kAnalogGroups; ++g) {
        // Each group spans ten codes but uses only the first five: group 1 takes 901-905 and group
        // 6 takes 951-955.
        const int base = 901 + 10 * g;
        const int point = g + 1;
        t.Choice(base, Numbered("Analog %d Function", point), ConfigCodes::AnalogFunctions(),
                 "What the analog channel measures or drives");
        t.Int(base + 1, Numbered("Analog %d Arm", point), 0, 5, "Load arm of the channel (0 = arm 1)");
        t.Int(base + 2, Numbered("Analog %d Meter", point), 0, 5, "Meter of the channel (0 = meter 1)");
        // One decimal place, from 0 to 10 seconds.
        t.Float(base + 3, Numbered("Analog %d Damping Seconds", point), 0, 10, 1, "Time constant of the input filter");
        t.Choice(base + 4, Numbered("Analog %d Signal", point), ConfigCodes::AnalogSignals(),
                 "Electrical signal of the channel");
    }
}

} // namespace

std::vector<Definition> ConfigCodes::Build()
{
    CodeTable t;
    AddArmLayout(t);
    AddPulseInputs(t);
    AddPulseOutputs(t);
    t.SetGroup(kGroupDigitalInputs);
    AddDigitalPoints(t, 301, kDigitalInputs, "Digital Input", DigitalInputFunctions());
    // 38 outputs run on past 600: the Config directory has no 600 section, so they stay
    // in the digital output section.
    t.SetGroup(kGroupDigitalOutputs);
    // Output 38 takes 649-652.
    AddDigitalPoints(t, 501, kDigitalOutputs, "Digital Output", DigitalOutputFunctions());
    AddAnalogGroups(t);
    // Take moves the codes out and leaves the table empty.
    return t.Take();
}

// An arm type code stores the index into this list, so 2 means Ratio Blending and 5 means Hybrid
// Blending.
std::vector<std::string> ConfigCodes::ArmTypes()
{
    return {"Straight Product",     "Sequential Blending", "Ratio Blending",
            "Side-Stream Blending", "Unloading",           "Hybrid Blending"};
}

std::vector<std::string> ConfigCodes::PulseInputFunctions()
{
    return {"Not Used",           "Density Transducer", "Metered Injector 1",
            "Metered Injector 2", "Metered Injector 3", "Metered Injector 4"};
}

std::vector<std::string> ConfigCodes::DigitalInputFunctions()
{
    // Indices run 0-48: the thirteen fixed functions first, then the numbered and named blocks
    // below.
    std::vector<std::string> f{
        "Not Used",         "Security Switch",    "2nd Security Switch",    "Permissive",  "2nd Permissive",
        "High Flow Switch", "Remote Start",       "Remote Stop (All Arms)", "Remote Stop", "Transaction Reset",
        "General Purpose",  "Ticket Tray Switch", "Block Valve Feedback"};
    for (int k = 1; k <= 24; ++k) // 13..36
        f.push_back(Numbered("Additive %d Feedback", k));
    for (const char* more : {"System Permissive 1", "System Permissive 2", "System Permissive 3", "Emergency Stop",
                             "Ground Verification", "Overfill Detection", "Swing Arm Position", "Vapour Recovery",
                             "Bay A Select", "Bay B Select", "Bay A Permissive", "Bay B Permissive"}) // 37..48
        f.push_back(more);
    return f;
}

std::vector<std::string> ConfigCodes::DigitalOutputFunctions()
{
    // Indices run 0-60: nine fixed functions, then pumps, solenoids and injector valves.
    std::vector<std::string> f{"Not Used",  "Product Pump",    "Upstream Valve", "Downstream Valve",     "Alarm",
                               "2nd Alarm", "General Purpose", "Block Valve",    "Ticket Printer Enable"};
    for (int k = 1; k <= 24; ++k) // 9..32
        f.push_back(Numbered("Additive %d Pump", k));
    for (int k = 1; k <= 24; ++k) // 33..56
        f.push_back(Numbered("Additive %d Solenoid", k));
    for (int k = 1; k <= 4; ++k) // 57..60
        f.push_back(Numbered("Metered Injector %d Valve", k));
    return f;
}

std::vector<std::string> ConfigCodes::AnalogFunctions()
{
    return {"Not Used",         "Temperature",           "Density", "Pressure", "Control Valve",
            "Flow Rate Output", "General Purpose Output"};
}

std::vector<std::string> ConfigCodes::AnalogSignals()
{
    return {"Not Used", "4-20 mA Input", "1-5 V Input", "RTD Input", "4-20 mA Output"};
}

} // namespace velquist::sim
