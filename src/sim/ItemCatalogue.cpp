/*
 * Builds, once, the table of every item the controller exposes. Each Add function appends its
 * groups' items through an ItemList, which numbers them by code within the group and derives each
 * item's printf format, range, width and precision from its type and limits. The constructor then
 * gives every item its ordinal among earlier items of the same group and type and indexes it by
 * group and code for Find; GroupName gives a group's title. Reordering calls inside a group
 * changes codes and ordinals alike.
 */
#include "ItemCatalogue.h"

#include "ConfigCodes.h"
#include "SystemCodes.h"

#include <algorithm>
#include <string>

namespace velquist::sim {

namespace {

// Data types as the program reads them.
constexpr std::uint8_t kText = 0;
constexpr std::uint8_t kInt16 = 2;
// kInt32 and kCount32 are the two 32-bit types; Int gives only these the long length modifier.
constexpr std::uint8_t kInt32 = 3;
constexpr std::uint8_t kFloat = 4;
constexpr std::uint8_t kBool = 6;
constexpr std::uint8_t kTimer = 7;
constexpr std::uint8_t kCount32 = 8;
constexpr std::uint8_t kDigital = 9;

// Element counts of the indexed items.
constexpr int kPulseInputs = 12;
constexpr int kDigitalInputs = 43;
// With 78 outputs the output command item gets 0x2A + 78 + 1 = 121 elements: output 1 sits at
// 0-based element 43 and output 78 at element 120.
constexpr int kDigitalOutputs = 78;
constexpr int kAnalog = 6;
constexpr int kInjectors = 24;
constexpr int kMeters = 6;
constexpr int kProducts = 6;
constexpr int kRecipes = 50;
constexpr int kBatches = 10;
constexpr int kBays = 2;
constexpr int kUserRegisters = 100;
// Digital output n (1-based) is element 0x2A + n of the output command item in the device's
// 0-based form, so the item needs one element more than the last output's.
constexpr int kOutputCommandElements = 0x2A + kDigitalOutputs + 1;

// This is 2^24 - 1, the largest value below which a float still holds every integer; counts stop
// here because each maximum is stored through float(). Digits gives it 8.
constexpr double kLargestCount = 16777215; // exact in single precision

// Counts the decimal digits of the integer part, at least 1: Digits(9999) stops once v reaches
// 10000 and gives 4, Digits(10000) gives 5, and anything below 10, 0 and 0.01 included, gives 1. A
// sign is not counted.
int Digits(double maximum)
{
    int digits = 1;
    for (double v = 10; v <= maximum; v *= 10)
        ++digits;
    return digits;
}

// Appends the items of one group after another, numbering them within their hundred.
class ItemList {
public:
    // Appends to the caller's vector, which must outlive the list; the catalogue's constructor
    // passes its own m_items.
    explicit ItemList(std::vector<Definition>& out) : m_out(out) {}

    // Each group's codes restart at 0.
    void Group(int group)
    {
        m_group = group;
        m_code = 0;
    }
    // Sets the next code to hundreds * 100, so Hundred(6) makes the next item 600 and the codes
    // after it run on from there.
    void Hundred(int hundreds) { m_code = hundreds * 100; }

    // A text item keeps its longest length in maximum, so Prompt Text allows 20 characters.
    void Text(const std::string& name, int elements, int maxLength, const std::string& help)
    {
        Definition& d = Add(kText, name, elements, help);
        d.format = "%s";
        d.maximum = float(maxLength);
    }
    // With options the given maximum is ignored and becomes the last option's index: a choice of
    // three options ranges 0..2 with width 1.
    void Int(std::uint8_t type, const std::string& name, int elements, double minimum, double maximum,
             const std::string& help, std::vector<std::string> options = {})
    {
        Definition& d = Add(type, name, elements, help);
        const bool wide = type == kInt32 || type == kCount32;
        // Both forms take width and precision from the arguments, so width and precision below
        // supply them.
        d.format = wide ? "%*.*ld" : "%*.*d";
        d.minimum = float(minimum);
        d.maximum = float(options.empty() ? maximum : double(options.size()) - 1);
        d.width = std::uint8_t(Digits(d.maximum));
        d.precision = 1; // at least one digit, also for 0
        d.options = std::move(options);
    }
    // Every choice is a 16-bit integer starting at 0, the index of its option.
    void Choice(const std::string& name, int elements, std::vector<std::string> options, const std::string& help)
    {
        Int(kInt16, name, elements, 0, 0, help, std::move(options));
    }
    void Float(const std::string& name, int elements, double minimum, double maximum, int precision,
               const std::string& help)
    {
        Definition& d = Add(kFloat, name, elements, help);
        d.format = "%*.*f";
        d.minimum = float(minimum);
        d.maximum = float(maximum);
        // Width counts integer digits, the point, the decimals and a sign where negatives are
        // allowed: -9999..9999 with 2 decimals gives 4 + 1 + 2 + 1 = 8, room for "-9999.99";
        // 0..0.01 with 6 gives 1 + 1 + 6 = 8, as in "0.010000".
        d.width = std::uint8_t(Digits(maximum) + 1 + precision + (minimum < 0 ? 1 : 0));
        d.precision = std::uint8_t(precision);
    }
    void Bool(const std::string& name, int elements, const std::string& help)
    {
        // A boolean is an integer 0..1 of type 6, so it prints one digit wide.
        Int(kBool, name, elements, 0, 1, help);
    }

private:
    Definition& Add(std::uint8_t type, const std::string& name, int elements, const std::string& help)
    {
        Definition& d = m_out.emplace_back();
        // Codes run on within the current group or hundred; since each group below is entered once
        // and codes only grow, every (group, code) pair is given once.
        d.code = m_code++;
        d.type = type;
        d.group = std::uint8_t(m_group);
        // Element counts are narrowed to a byte; the largest passed here is the output command
        // item's 121.
        d.elements = std::uint8_t(elements);
        d.name = name;
        d.description = help;
        return d;
    }

    std::vector<Definition>& m_out;
    int m_group = 0;
    int m_code = 0;
};

// Five options, so the security levels range 0..4.
std::vector<std::string> Levels() { return {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5"}; }

// Off and On as options make an item of 0..1 whose two values have names.
std::vector<std::string> OffOn() { return {"Off", "On"}; }

void AddConfiguration(ItemList& c)
{
    c.Group(0);
    c.Choice("Pulse Input Function", kPulseInputs, ConfigCodes::PulseInputFunctions(), "What the pulse input counts");
    c.Int(kInt16, "Pulse Input Arm", kPulseInputs, 0, 5, "Load arm of the pulse input (0 = arm 1)");
    c.Int(kInt16, "Pulse Input Meter", kPulseInputs, 0, 5, "Meter of the pulse input (0 = meter 1)");
    // The run-time values of the inputs start at 602; 600 and 601 are settings.
    c.Hundred(6);
    // Mode gets code 600 and Filter 601, so Count, Frequency, Rate and Fault take 602..605.
    c.Choice("Pulse Input Mode", kPulseInputs, {"Single", "Dual", "Dual with Security"}, "Pulse train layout");
    c.Int(kInt16, "Pulse Input Filter", kPulseInputs, 0, 9, "Debounce filter step of the input");
    // Digits(16777215) is 8, so the count prints 8 wide through the long form.
    c.Int(kInt32, "Pulse Input Count", kPulseInputs, 0, kLargestCount, "Pulses counted since power-up");
    // 10000 has 5 digits, so with one decimal the width is 5 + 1 + 1 = 7.
    c.Float("Pulse Input Frequency", kPulseInputs, 0, 10000, 1, "Present pulse frequency in Hz");
    c.Float("Pulse Input Rate", kPulseInputs, 0, 9999, 1, "Flow rate the pulses stand for");
    c.Bool("Pulse Input Fault", kPulseInputs, "The input lost its pulses or their phase");

    c.Group(1);
    c.Choice("Digital Input Function", kDigitalInputs, ConfigCodes::DigitalInputFunctions(),
             "What the input is used for");
    c.Int(kInt16, "Digital Input Arm", kDigitalInputs, 0, 5, "Load arm of the input (0 = arm 1)");
    c.Int(kInt16, "Digital Input Meter", kDigitalInputs, 0, 5, "Meter of the input (0 = meter 1)");
    c.Int(kInt16, "Digital Input Product", kDigitalInputs, 0, 5, "Product of the input (0 = product 1)");

    c.Group(2);
    c.Choice("Digital Output Function", kDigitalOutputs, ConfigCodes::DigitalOutputFunctions(),
             "What the output is used for");
    c.Int(kInt16, "Digital Output Arm", kDigitalOutputs, 0, 5, "Load arm of the output (0 = arm 1)");
    c.Int(kInt16, "Digital Output Meter", kDigitalOutputs, 0, 5, "Meter of the output (0 = meter 1)");
    c.Int(kInt16, "Digital Output Product", kDigitalOutputs, 0, 5, "Product of the output (0 = product 1)");

    c.Group(3);
    c.Choice("Analog I/O Function", kAnalog, ConfigCodes::AnalogFunctions(), "What the channel measures or drives");
    c.Choice("Analog I/O Signal", kAnalog, ConfigCodes::AnalogSignals(), "Electrical signal of the channel");
    c.Float("Analog I/O Low Scale", kAnalog, -9999, 9999, 2, "Value at the low end of the signal");
    c.Float("Analog I/O High Scale", kAnalog, -9999, 9999, 2, "Value at the high end of the signal");

    c.Group(4);
    c.Text("Terminal Name", 0, 20, "Name printed at the top of every ticket");
    // Four units make a 0..3 item one digit wide.
    c.Choice("Volume Units", 0, {"Gallons", "Liters", "Cubic Meters", "Barrels"}, "Unit of every volume");
    c.Choice("Temperature Units", 0, {"Fahrenheit", "Celsius"}, "Unit of every temperature");
    // A range of 0..999 prints 3 wide.
    c.Int(kInt16, "Unit Number", 0, 0, 999, "Number of this controller at the terminal");
    c.Float("Reference Temperature", 0, -50, 150, 1, "Temperature that net volumes refer to");

    c.Group(5);
    c.Choice("Keypad Programming Level", 0, Levels(), "Lowest level that may program from the keypad");
    c.Choice("Remote Programming Level", 0, Levels(), "Lowest level that may program through a port");
    c.Choice("Weights and Measures Level", 0, Levels(), "Level of the weights and measures codes");

    c.Group(6);
    c.Text("Prompt Text", 10, 20, "Text of a driver prompt");
    c.Choice("Prompt Entry Type", 10, {"Not Used", "Numeric", "Alphanumeric", "Hidden"}, "What the driver enters");
    c.Int(kInt16, "Prompt Entry Length", 10, 0, 20, "Longest entry accepted");

    c.Group(7);
    c.Int(kInt16, "System Alarm Action", 12, 0, 7, "Bit pattern of the alarm's actions");
    // 24 * 3 = 72 elements, three for each of the 24 injectors, each a 0..7 bit pattern.
    c.Int(kInt16, "Additive Alarm Action", kInjectors * 3, 0, 7, "Bit pattern of the alarm's actions");

    c.Group(8);
    c.Text("User Alarm Message", 0, 20, "Text shown while the user alarm is set");
    c.Choice("User Alarm Action", 0, {"Display Only", "Stop Arm", "Stop All Arms"}, "What the user alarm does");

    c.Group(9);
    // Six rates give 0..5; each of the 4 elements has its own setting.
    c.Choice("Com Baud Rate", 4, {"1200", "2400", "4800", "9600", "19200", "38400"}, "Speed of the port");
    c.Choice("Com Protocol", 4, {"Terminal", "Minicomputer", "Printer"}, "What the port speaks");
    c.Int(kInt16, "Com Address", 4, 0, 99, "Address the port answers to");

    c.Group(10);
    c.Choice("Injector Type", kInjectors, SystemCodes::InjectorTypes(), "Kind of injector");
    c.Int(kInt16, "Injector Arm", kInjectors, 0, 5, "Load arm of the injector (0 = arm 1)");
    c.Int(kInt16, "Injector Meters", kInjectors, 0, 127, "Bit pattern of the meters the injector serves");
    // 999.999 has 3 integer digits, so the width is 3 + 1 + 3 = 7.
    c.Float("Injector Volume per Cycle", kInjectors, 0, 999.999, 3, "Additive volume of one injection");
}

void AddLoadPoints(ItemList& c)
{
    c.Group(11);
    // The arm's items are single values, with no element count.
    c.Text("Arm Name", 0, 16, "Name of the arm");
    c.Choice("Arm Type", 0, ConfigCodes::ArmTypes(), "How the arm delivers its products");
    c.Int(kInt16, "Arm Products", 0, 1, 6, "Products delivered through the arm");
    c.Int(kInt16, "Arm Bays in Use", 0, 0, 2, "Loading bays the arm can reach");
    c.Float("Arm Low Flow Rate", 0, 0, 9999, 1, "Flow rate at start and near the end of a batch");
    c.Float("Arm High Flow Rate", 0, 0, 9999, 1, "Normal flow rate of the arm");

    c.Group(12);
    c.Text("Meter Name", kMeters, 16, "Name of the meter");
    c.Choice("Control Valve Type", kMeters, {"Digital Valve", "Two-Stage Valve", "Analog Valve"}, "Valve of the meter");
    // 99999.999 gives 5 + 1 + 3 = width 9.
    c.Float("Nominal K-Factor", kMeters, 0.001, 99999.999, 3, "Pulses per unit of volume");
    // 0.8..1.2 with 4 decimals gives 1 + 1 + 4 = 6, as in "1.0000".
    c.Float("Meter Factor", kMeters, 0.8, 1.2, 4, "Correction from the last proving");

    c.Group(13);
    c.Text("Product Name", kProducts, 16, "Name of the product");
    c.Text("Product Code", kProducts, 8, "Short code of the product");
    c.Float("Reference Density", kProducts, 0, 2000, 1, "Density at the reference temperature");
    c.Float("Thermal Expansion Coefficient", kProducts, 0, 0.01, 6, "Volume change per degree");

    c.Group(14);
    c.Text("Recipe Name", kRecipes, 16, "Name of the recipe");
    c.Int(kInt16, "Recipe Arm", kRecipes, 0, 6, "Arm that delivers the recipe (0 = not used)");
    c.Float("Recipe Product 1 Percentage", kRecipes, 0, 100, 1, "Share of the first product in the blend");
}

void AddRunData(ItemList& c)
{
    c.Group(15);
    // Date and time are texts of at most 8 characters.
    c.Text("Current Date", 0, 8, "Controller date");
    c.Text("Current Time", 0, 8, "Controller time");
    // 999999 gives width 6 through the long form.
    c.Int(kInt32, "Last Transaction Number", 0, 0, 999999, "Number of the last completed transaction");
    c.Float("Ambient Temperature", 0, -50, 150, 1, "Temperature at the controller");
    c.Bool("Program Mode Active", 0, "Someone is programming the controller");
    c.Bool("Power Failed", 0, "Power failed since the last reset");

    c.Group(16);
    c.Text("Driver Name", 0, 20, "Driver of the transaction");
    c.Text("Customer Number", 0, 12, "Customer of the transaction");
    c.Int(kInt32, "Transaction Number", 0, 0, 999999, "Number of the transaction");
    c.Float("Transaction Gross Volume", 0, 0, 999999, 1, "Gross volume delivered in the transaction");
    c.Float("Transaction Net Volume", 0, 0, 999999, 1, "Net volume delivered in the transaction");
    c.Float("Transaction Mass", 0, 0, 999999, 1, "Mass delivered in the transaction");
    c.Int(kCount32, "Driver Number", 0, 0, kLargestCount, "Number of the transaction's driver");

    c.Group(17);
    // The range 0..50 holds 51 values, one more than the 50 recipes.
    c.Int(kInt16, "Batch Recipe Number", kBatches, 0, kRecipes, "Recipe of the batch");
    c.Float("Batch Preset Volume", kBatches, 0, 99999, 1, "Quantity preset for the batch");
    c.Float("Batch Gross Volume", kBatches, 0, 99999, 1, "Gross volume delivered in the batch");
    c.Float("Batch Net Volume", kBatches, 0, 99999, 1, "Net volume delivered in the batch");
    c.Float("Batch Average Temperature", kBatches, -50, 150, 1, "Average product temperature of the batch");
    c.Float("Batch Average Density", kBatches, 0, 2000, 1, "Average product density of the batch");
    // A 32-bit count per batch, capped at kLargestCount like every other count here.
    c.Int(kCount32, "Batch Number", kBatches, 0, kLargestCount, "Running number of the batch");

    c.Group(18);
    c.Float("Product Gross Total", kProducts, 0, 999999, 1, "Gross volume of the product since the last reset");
    c.Float("Product Net Total", kProducts, 0, 999999, 1, "Net volume of the product since the last reset");
    c.Float("Product Flow Rate", kProducts, 0, 9999, 1, "Present flow rate of the product");
    c.Int(kCount32, "Product Delivery Count", kProducts, 0, kLargestCount, "Deliveries of the product");

    c.Group(19);
    c.Float("Batch Product Gross Volume", kBatches, 0, 99999, 1, "Gross volume of the product in the batch");
    c.Float("Batch Product Net Volume", kBatches, 0, 99999, 1, "Net volume of the product in the batch");

    c.Group(20);
    c.Float("Injector Volume Delivered", kInjectors, 0, 9999.999, 3, "Additive volume of the current batch");
    c.Float("Injector Volume Total", kInjectors, 0, 999999.9, 1, "Additive volume since the last reset");
    c.Int(kCount32, "Injector Cycle Count", kInjectors, 0, kLargestCount, "Injections since the last reset");

    c.Group(21);
    // Type 9 with OffOn, so both states range 0..1 and carry the names Off and On.
    c.Int(kDigital, "Digital Input State", kDigitalInputs, 0, 1, "Present state of the input", OffOn());
    c.Int(kDigital, "Digital Output State", kDigitalOutputs, 0, 1, "Present state of the output", OffOn());

    c.Group(22);
    c.Float("Analog Input Value", kAnalog, -9999, 9999, 2, "Present value of the analog input");
    c.Float("Analog Output Value", kAnalog, -9999, 9999, 2, "Present value of the analog output");

    c.Group(23);
    c.Float("Recipe Gross Total", kRecipes, 0, 999999, 1, "Gross volume of the recipe since the last reset");
    c.Float("Recipe Net Total", kRecipes, 0, 999999, 1, "Net volume of the recipe since the last reset");
    c.Int(kCount32, "Recipe Delivery Count", kRecipes, 0, kLargestCount, "Deliveries of the recipe");

    c.Group(24);
    c.Float("Meter Flow Rate", kMeters, 0, 9999, 1, "Present flow rate of the meter");
    c.Float("Meter Temperature", kMeters, -50, 150, 1, "Present product temperature at the meter");
    c.Float("Meter Density", kMeters, 0, 2000, 1, "Present product density at the meter");
    c.Float("Meter Pressure", kMeters, 0, 1500, 1, "Present line pressure at the meter");
    c.Int(kCount32, "Meter Pulse Count", kMeters, 0, kLargestCount, "Pulses of the current batch");
}

void AddAlarms(ItemList& c)
{
    // One single boolean per name in the order SystemAlarms returns them, with codes from 0 in
    // that order.
    c.Group(25);
    for (const auto& alarm : SystemCodes::SystemAlarms())
        c.Bool(alarm, 0, "The alarm is set");

    c.Group(26);
    // Six single arm alarms with codes 0..5.
    for (const char* alarm :
         {"Overrun Alarm", "Underrun Alarm", "Permissive Alarm", "Ratio Alarm", "Ticket Alarm", "No Flow Alarm"})
        c.Bool(alarm, 0, "The arm's alarm is set");

    c.Group(27);
    for (const char* alarm :
         {"High Flow Alarm", "Low Flow Alarm", "Temperature Probe Alarm", "Pulse Security Alarm", "Valve Fault Alarm"})
        c.Bool(alarm, kMeters, "The meter's alarm is set");

    c.Group(28);
    c.Bool("Block Valve Alarm", kProducts, "The product's block valve failed");
    c.Bool("Product Ratio Alarm", kProducts, "The product left its share of the blend");

    c.Group(29);
    c.Bool("Additive Low Volume Alarm", kInjectors, "The injector delivered too little");
    c.Bool("Additive High Volume Alarm", kInjectors, "The injector delivered too much");
    c.Bool("Additive Feedback Alarm", kInjectors, "The injector's feedback did not come");
}

void AddCommands(ItemList& c)
{
    // The user alarm is the first boolean of group 30, the timers its 16 type-7 items.
    c.Group(30);
    // User Alarm takes code 0 and Clear System Alarms code 1, so the timers take codes 2..17;
    // being type 7, they get ordinals 0..15 of their own.
    c.Bool("User Alarm", 0, "Sets the user alarm");
    c.Bool("Clear System Alarms", 0, "Clears every system alarm that may be cleared");
    const char* const units[] = {"100ms", "1 sec", "1 min", "1 hr"};
    // (k - 1) / 4 gives each unit four timers: timer 6 uses units[1], "1 sec", and gets code 7.
    // Each counts 0..65535, five digits wide.
    for (int k = 1; k <= 16; ++k)
        c.Int(kTimer, "Timer #" + std::to_string(k) + " (" + units[(k - 1) / 4] + ")", 0, 0, 65535,
              "Counts down to 0 in its own time step");

    c.Group(31);
    // 121 elements, each 0..1 through OffOn.
    c.Int(kDigital, "Digital Output Command", kOutputCommandElements, 0, 1, "Drives output n at element 43 + n",
          OffOn());

    c.Group(32);
    // Width 6 + 1 + 3 + 1 = 11, room for "-999999.999".
    c.Float("User Float Register", kUserRegisters, -999999, 999999, 3, "Register for equations and the host");
    c.Bool("User Boolean Register", kUserRegisters, "Register for equations and the host");

    c.Group(33);
    c.Bool("Reset Meter Alarms", kMeters, "Clears the meter's alarms");
    c.Bool("Close Meter Valve", kMeters, "Closes the meter's control valve");

    c.Group(34);
    c.Bool("Recipe Ratio Alarm", kRecipes, "A product of the recipe left its share");
    c.Bool("Recipe Additive Alarm", kRecipes, "An additive of the recipe failed");

    c.Group(35);
    // 0..100 with one decimal gives width 3 + 1 + 1 = 5.
    c.Float("Analog Output Command", kAnalog, 0, 100, 1, "Drives the analog output, in per cent of its span");

    c.Group(36);
    // Four single commands with codes 0..3.
    for (const char* command : {"Remote Start", "Remote Stop", "Clear Arm Alarms", "Print Ticket"})
        c.Bool(command, 0, "Command to the arm");

    c.Group(37);
    c.Text("Bay Name", kBays, 16, "Name of the bay");
    c.Int(kInt16, "Arms in Bay", kBays, 0, 6, "Load arms that stand in the bay");
    c.Choice("Bay Permissive", kBays, {"Not Required", "Required"}, "Loading waits for the bay's permissive");

    c.Group(38);
    // 20000 has 5 digits, so the width is 5 + 1 + 1 = 7.
    c.Float("Bay Flow Rate", kBays, 0, 20000, 1, "Present total flow rate of the bay");
    c.Bool("Bay Active", kBays, "An arm of the bay is delivering");
}

} // namespace

const ItemCatalogue& ItemCatalogue::Instance()
{
    // A function-local static: C++ builds it on the first call, once even when threads call at the
    // same time, and keeps it for the program's life, so the pointers Find returns stay valid.
    static const ItemCatalogue catalogue;
    return catalogue;
}

ItemCatalogue::ItemCatalogue()
{
    // The Add functions run in group order, which sets only the vector's order; codes and ordinals
    // depend on the order of items within each group.
    ItemList list(m_items);
    AddConfiguration(list);
    AddLoadPoints(list);
    AddRunData(list);
    AddAlarms(list);
    AddCommands(list);
    std::map<std::pair<int, int>, int> runs; // (group, type) -> items so far
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        Definition& d = m_items[i];
        // runs[...] starts each new (group, type) pair at 0. In group 0 the five int16 items
        // Function, Arm, Meter, Mode and Filter get 0..4, Count is int32 ordinal 0, Frequency and
        // Rate are float 0 and 1, and Fault is bool 0.
        d.ordinal = std::uint8_t(runs[{d.group, d.type}]++);
        // The map keeps the index, not a pointer; m_items is not changed after this loop, so Find
        // can turn the index into a lasting pointer.
        m_byCode[{d.group, d.code}] = i;
    }
}

const Definition* ItemCatalogue::Find(int group, int code) const
{
    // An unknown group or code gives null.
    auto it = m_byCode.find({group, code});
    return it == m_byCode.end() ? nullptr : &m_items[it->second];
}

const char* ItemCatalogue::GroupName(int group)
{
    // One title per group number, in the same order as the Group calls above.
    static constexpr const char* kNames[kGroups] = {"Pulse Input Configuration",
                                                    "Digital I/O Configuration",
                                                    "Digital I/O Configuration (cont.)",
                                                    "Analog I/O Configuration",
                                                    "System Configuration",
                                                    "Security Configuration",
                                                    "Prompt Configuration",
                                                    "Alarm Configuration",
                                                    "User Alarm Configuration",
                                                    "Communications Configuration",
                                                    "Injector Configuration",
                                                    "Load Arm Configuration",
                                                    "Meter Configuration",
                                                    "Product Configuration",
                                                    "Recipe Configuration",
                                                    "System Run Data",
                                                    "Transaction Data",
                                                    "Batch Data",
                                                    "Product Run Data",
                                                    "Product Run Data for Batch",
                                                    "Injector Data",
                                                    "Digital I/O Status",
                                                    "Analog I/O Values",
                                                    "Recipe Run Data",
                                                    "Meter Run Data",
                                                    "System Alarms",
                                                    "Load Arm Alarms",
                                                    "Meter Alarms",
                                                    "Product Alarm Status",
                                                    "Injector Alarms",
                                                    "System Commands",
                                                    "Digital Output Commands",
                                                    "User Data",
                                                    "Meter Commands",
                                                    "Recipe Alarms",
                                                    "Analog Output Commands",
                                                    "Arm Commands",
                                                    "Bay Configuration",
                                                    "Bay Run Data"};
    // Outside 0..kGroups - 1 the result is an empty text, never null.
    return group >= 0 && group < kGroups ? kNames[group] : "";
}

} // namespace velquist::sim
