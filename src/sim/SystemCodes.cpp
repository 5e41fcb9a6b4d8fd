/*
 * Builds the System directory's code definitions by running the Add functions in a fixed order on
 * one CodeTable. Each SetGroup call sets the group for the codes added after it, until the next
 * SetGroup. The alarm codes are numbered consecutively from kFirstAlarm: twelve system alarms,
 * then three per injector, which is 602 + 12 + 24 × 3 − 1 = 685, equal to kLastAlarm. SiteDefaults
 * computes the same numbers, so the order of SystemAlarms and of the three per-additive alarms
 * must stay as it is. Code 98 is added last.
 */
#include "SystemCodes.h"

#include "CodeTable.h"

namespace velquist::sim {

namespace {

constexpr std::uint8_t kGroupSystem = 4;
constexpr std::uint8_t kGroupSecurity = 5;
constexpr std::uint8_t kGroupAlarms = 7;
constexpr std::uint8_t kGroupComms = 9;
constexpr std::uint8_t kGroupInjectors = 10;
// The time-of-day text is checked as a time string by its group.
constexpr std::uint8_t kGroupTimeOfDay = 12;

// These option lists are shared by several Choice codes below.
const std::vector<std::string> kOffOn{"Disabled", "Enabled"};
const std::vector<std::string> kLevels{"Level 1", "Level 2", "Level 3", "Level 4", "Level 5"};
const std::vector<std::string> kBauds{"1200", "2400", "4800", "9600", "19200", "38400"};
// Values 0..7 cover the three bits. For example, 2 sets only bit 1 and energizes relay 1, which is
// the value SiteDefaults gives its alarm codes.
const char* const kAlarmPattern =
    "Bit pattern: bit 0 allows clearing in run or ready mode, bit 1 energizes alarm relay 1, bit 2 alarm relay 2";

void AddGeneral(CodeTable& t)
{
    // Everything up to the SetGroup for security belongs to the system group.
    t.SetGroup(kGroupSystem);
    t.Text(101, "Date{O", 8, "Controller date as MM/DD/YY; set it with the SD command");
    t.Text(102, "Time{O", 8, "Controller time as HH:MM:SS; set it with the SD command");
    t.Text(103, "Terminal Name", 20, "Name printed at the top of every ticket");
    t.Choice(104, "Date Format", {"MM/DD/YY", "DD/MM/YY", "YY/MM/DD"}, "How dates are shown and printed");
    t.Choice(105, "Display Language", {"English", "Second Language"}, "Language of the keypad display");
    t.Int(106, "Unit Number", 0, 999, "Number of this controller at the terminal", 3);
    t.Choice(111, "Volume Units", {"Gallons", "Liters", "Cubic Meters", "Barrels"}, "Unit of every volume");
    t.Choice(112, "Temperature Units", {"Fahrenheit", "Celsius"}, "Unit of every temperature");
    t.Choice(113, "Density Units", {"API Gravity", "kg/m3", "Relative Density"}, "Unit of every density");
    t.Choice(114, "Mass Units", {"Pounds", "Kilograms"}, "Unit of every mass");
    t.Int(120, "Preset Timeout Seconds", 0, 999, "Time allowed to enter a preset (0 = no limit)");
    t.Int(121, "Keypad Timeout Seconds", 0, 999, "Time allowed for each keypad entry (0 = no limit)");
    t.Int(130, "Last Transaction Number{O", 0, 999999, "Number of the last completed transaction");
    t.Choice(139, "System Status Display", kOffOn, "Offer the system status display to a remote display program");
    t.Choice(140, "Ticket Printing", {"None", "Local Printer", "Remote Printer"}, "Where delivery tickets print");
    // Codes 156..158 are the ones SystemCodes::FixedLevel reports as fixed.
    t.SetGroup(kGroupSecurity);
    t.Choice(156, "Keypad Programming Level", kLevels, "Lowest security level that may program from the keypad");
    t.Choice(157, "Remote Programming Level", kLevels, "Lowest security level that may program through a port");
    t.Choice(158, "Weights and Measures Level", kLevels, "Security level of the weights and measures codes");
}

void AddFlowAndAccuracy(CodeTable& t)
{
    // The group is set again here, so this function does not depend on which group the previous
    // function left.
    t.SetGroup(kGroupSystem);
    t.Int(201, "Valve Delay Milliseconds", 0, 5000, "Pause between the valve steps at start and stop");
    t.Float(202, "Low Flow Start Volume", 0, 999.9, 1, "Volume delivered at low flow before the valve opens fully");
    t.Float(203, "Low Flow Stop Volume", 0, 999.9, 1, "Volume before the preset at which flow drops to low flow");
    t.Int(204, "Pump Stop Delay Seconds", 0, 600, "Time the product pump keeps running after a batch");
    t.Choice(301, "Volume Rounding", {"None", "Nearest Unit", "Nearest Tenth"}, "How delivered volumes are rounded");
    t.Float(302, "Overrun Limit", 0, 99.9, 1, "Volume past the preset that raises the overrun alarm");
    t.Float(303, "Underrun Limit", 0, 99.9, 1, "Volume short of the preset that raises the underrun alarm");
    t.Choice(401, "Temperature Table", {"None", "Table 6A", "Table 6B", "Table 6C", "Table 54A", "Table 54B"},
             "Volume correction table for temperature");
    t.Float(402, "Reference Temperature", -50, 150, 1, "Temperature that net volumes refer to");
    t.Float(403, "Default Temperature", -50, 150, 1, "Temperature used when a probe fails");
    t.Choice(501, "Pressure Compensation", kOffOn, "Correct volumes for line pressure");
    t.Float(502, "Default Pressure", 0, 1500, 1, "Pressure used when a transducer fails");
}

void AddAlarms(CodeTable& t)
{
    t.SetGroup(kGroupAlarms);
    t.Choice(601, "Alarm Reset Mode", {"Keypad", "Remote", "Keypad or Remote"}, "Who may clear an alarm");
    // One counter runs through both loops. The system alarms take 602..613, and additive k then
    // takes 614 + 3(k − 1) to 616 + 3(k − 1), so additive 24's feedback alarm is 685.
    int code = SystemCodes::kFirstAlarm;
    for (const auto& alarm : SystemCodes::SystemAlarms())
        t.Int(code++, alarm, 0, 7, kAlarmPattern);
    for (int k = 1; k <= SystemCodes::kInjectors; ++k) {
        const std::string additive = "Additive " + std::to_string(k);
        t.Int(code++, additive + " Low Volume Alarm", 0, 7, kAlarmPattern);
        t.Int(code++, additive + " High Volume Alarm", 0, 7, kAlarmPattern);
        t.Int(code++, additive + " Feedback Alarm", 0, 7, kAlarmPattern);
    }
}

void AddCommunications(CodeTable& t)
{
    t.SetGroup(kGroupComms);
    // Codes 701..706 hold the six arm addresses, the same codes SiteDefaults fills from its
    // address list.
    for (int a = 1; a <= 6; ++a)
        t.Int(700 + a, Numbered("Arm %d Address", a), 0, 99, "Line address the arm answers to (0 = not addressable)",
              2);
    t.Choice(710, "Host Port Baud Rate", kBauds, "Speed of the host communication port");
    t.Choice(711, "Host Port Protocol", {"Terminal", "Minicomputer"}, "Line protocol of the host port");
    t.Choice(712, "Host Port Data Bits", {"7 Bits Even Parity", "8 Bits No Parity"},
             "Character format of the host port");
    t.Choice(713, "Printer Port Baud Rate", kBauds, "Speed of the printer port");
    t.Int(720, "Reply Delay Milliseconds", 0, 500, "Pause before each reply on the host port");
    // Only code 732 is in the time-of-day group.
    t.SetGroup(kGroupTimeOfDay);
    t.Text(732, "Daily Report Time", 6, "Time of the daily report as HH:MMT, T = A (AM), P (PM) or M (military)");
}

void AddInjectors(CodeTable& t)
{
    t.SetGroup(kGroupInjectors);
    t.Choice(801, "Additive Reporting", {"Per Batch", "Per Transaction"}, "How additive volumes are reported");
    t.Float(802, "Additive Flush Volume", 0, 999.9, 1, "Product volume delivered after the last injection");
    // Each additive owns three consecutive codes: additive 1 uses 810..812 and additive 24 uses
    // 879..881.
    for (int k = 0; k < SystemCodes::kInjectors; ++k) {
        const std::string additive = "Additive " + std::to_string(k + 1);
        t.Choice(810 + 3 * k, additive + " Type", SystemCodes::InjectorTypes(), "Kind of injector", 1);
        t.Int(811 + 3 * k, additive + " Arm", 0, 5, "Load arm of the injector (0 = arm 1)");
        t.Int(812 + 3 * k, additive + " Meters", 0, 127,
              "Bit pattern: bit n selects meter n + 1, bit 6 downstream of the meters");
    }
    // Asked for last, after the 800 codes.
    t.Int(98, "Additives Enabled", 0, 16777215, "Bit pattern: bit n enables additive n + 1");
}

} // namespace

// The calls run in this order, so the definitions come out grouped as general, flow, alarms,
// communications and injectors.
std::vector<Definition> SystemCodes::Build()
{
    CodeTable t;
    AddGeneral(t);
    AddFlowAndAccuracy(t);
    AddAlarms(t);
    AddCommunications(t);
    AddInjectors(t);
    return t.Take();
}

std::vector<std::string> SystemCodes::SystemAlarms()
{
    // The list must keep twelve names, because SiteDefaults sets exactly twelve codes from
    // kFirstAlarm and puts the additive alarms at kFirstAlarm + 12.
    return {"Power Fail Alarm",    "Program Mode Alarm", "Communications Alarm",  "Emergency Stop Alarm",
            "Ground Verify Alarm", "Overfill Alarm",     "Security Switch Alarm", "Storage Full Alarm",
            "Clock Alarm",         "Analog Input Alarm", "Ticket Printer Alarm",  "System Permissive Alarm"};
}

std::vector<std::string> SystemCodes::InjectorTypes()
{
    return {"Not Used",        "Piston",         "Piston w/ Feedback", "Solenoid Injector",      "Pulse Injector",
            "Analog Injector", "Smart Injector", "Metered Injector",   "Additive Board Injector"};
}

} // namespace velquist::sim
