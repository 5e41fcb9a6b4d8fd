/*
 * Builds the definition lists of the arm, meter, product, recipe and bay directories by filling a
 * CodeTable under each directory's group and taking the result. Each call makes a fresh vector, so
 * the two bays get separate but equal lists. A code is section × 100 plus the code within the
 * section, matching how the code-definition request addresses it, so every code here stays below
 * 1000 with its last two digits under 100.
 */
#include "DirectoryCodes.h"

#include "CodeTable.h"

namespace velquist::sim {

namespace {

// Group numbers passed to SetGroup, one for each directory kind.
constexpr std::uint8_t kGroupArm = 11;
constexpr std::uint8_t kGroupMeter = 12;
constexpr std::uint8_t kGroupProduct = 13;
constexpr std::uint8_t kGroupRecipe = 14;
constexpr std::uint8_t kGroupBay = 37;

// Option lists are indexed from 0, so "Disabled" is 0 and "Enabled" 1.
const std::vector<std::string> kOffOn{"Disabled", "Enabled"};
const std::vector<std::string> kTables{"None", "Table 6A", "Table 6B", "Table 6C", "Table 54A", "Table 54B"};
// The 0..36 range of the three source codes that use this text allows for zero plus six arms of
// six meters.
const char* const kShareHelp = "Meter whose transducer is shared: 0 = its own, n = meter instance n (arm x 6 + meter)";

} // namespace

// Arm codes run in sections 1..8: the hundreds digit is the section and the last two digits the
// code within it, so 203 is section 2, code 3.
std::vector<Definition> DirectoryCodes::Arm()
{
    CodeTable t;
    t.SetGroup(kGroupArm);
    t.Text(101, "Arm Name", 16, "Name of the arm on the display and the ticket");
    t.Choice(102, "Preset Mode", {"Volume", "Mass"}, "What a preset measures");
    t.Choice(103, "Delivered Volume Type", {"Gross", "Net", "Gross at Standard"},
             "Volume that counts against the preset");
    t.Int(104, "Maximum Preset", 1, 99999, "Largest quantity a driver may preset");
    t.Int(109, "Bays in Use", 0, 2, "Loading bays the arm can reach");
    t.Float(201, "Low Flow Rate", 0, 9999, 1, "Flow rate at start and near the end of a batch");
    t.Float(202, "High Flow Rate", 0, 9999, 1, "Normal flow rate of the arm");
    // A "{X" suffix on a name becomes a flag bit in Definition::Flags, here kRatio.
    t.Float(203, "Ratio Tolerance Percent{R", 0, 25, 1, "Deviation from the recipe ratio that raises an alarm");
    t.Float(204, "Sequential Flush Volume{S", 0, 999.9, 1, "Volume of the last product that flushes the arm");
    t.Float(205, "Blend Correction Volume{B", 0, 999.9, 1, "Volume over which a blend error is corrected");
    t.Float(206, "Unloading Flow Rate{U", 0, 9999, 1, "Flow rate when the arm unloads");
    t.Float(301, "Batch Overrun Allowance", 0, 99.9, 1, "Volume past the preset the arm may deliver");
    t.Choice(401, "Temperature Averaging", {"Time Weighted", "Flow Weighted"}, "How batch temperatures are averaged");
    t.Float(501, "Minimum Line Pressure", 0, 1500, 1, "Pressure below which the arm stops");
    t.Choice(601, "Overrun Alarm", kOffOn, "Stop the arm when a batch overruns its preset");
    t.Choice(602, "Permissive Alarm", kOffOn, "Stop the arm when a permissive input drops");
    t.Choice(701, "Remote Authorization", {"Not Required", "Required"}, "Loading waits for the host to authorize");
    // Two suffixes set two bits: kRatio and kSequential.
    t.Choice(801, "Additive Injection Point{R{S", {"Upstream", "Downstream"}, "Where additives join a blended product");
    // The returned list is indexed by code in Directories, so each code must appear only once per
    // table.
    return t.Take();
}

std::vector<Definition> DirectoryCodes::Meter()
{
    CodeTable t;
    t.SetGroup(kGroupMeter);
    t.Text(101, "Meter Name", 16, "Name of the meter on the display and the ticket");
    t.Float(102, "Nominal K-Factor", 0.001, 99999.999, 3, "Pulses per unit of volume from the meter's certificate");
    t.Choice(201, "Control Valve Type", {"Digital Valve", "Two-Stage Valve", "Analog Valve"},
             "Valve that controls the meter's flow");
    t.Float(202, "Maximum Flow Rate", 0, 9999, 1, "Highest flow rate the meter may run at");
    t.Float(301, "Meter Factor", 0.8, 1.2, 4, "Correction from the last proving");
    t.Float(401, "Temperature Offset", -10, 10, 1, "Correction added to the probe's reading");
    t.Int(402, "Temperature Source", 0, 36, kShareHelp, 2);
    t.Int(403, "Density Source", 0, 36, kShareHelp, 2);
    t.Int(501, "Pressure Source", 0, 36, kShareHelp, 2);
    t.Choice(601, "High Flow Alarm", kOffOn, "Stop the meter when it runs above its maximum flow rate");
    t.Int(701, "Host Meter Number", 0, 99, "Number of the meter in host reports", 2);
    t.Choice(801, "Additive Meter Pulses", kOffOn, "Let the meter's pulses pace the injectors");
    return t.Take();
}

// Product values, like arm and meter values, differ from arm to arm, as Directories::PerArm
// reports.
std::vector<Definition> DirectoryCodes::Product()
{
    CodeTable t;
    t.SetGroup(kGroupProduct);
    t.Text(101, "Product Name", 16, "Name of the product on the display and the ticket");
    t.Text(102, "Product Code", 8, "Short code of the product for the host");
    t.Float(201, "Product Low Flow Rate", 0, 9999, 1, "Flow rate of the product at start and near the end");
    t.Float(301, "Product Overrun Allowance{S", 0, 99.9, 1, "Volume past its share the product may deliver");
    t.Float(401, "Reference Density", 0, 2000, 1, "Density at the reference temperature in kg/m3");
    t.Float(402, "Thermal Expansion Coefficient", 0, 0.01, 6, "Volume change per degree");
    t.Choice(403, "Temperature Table", kTables, "Volume correction table of the product");
    t.Float(501, "Vapour Pressure", 0, 1500, 1, "Vapour pressure for pressure compensation");
    t.Choice(601, "Block Valve Alarm{S", kOffOn, "Stop the arm when the product's block valve fails");
    t.Int(701, "Host Product Number", 0, 99, "Number of the product in host reports", 2);
    t.Choice(801, "Additive Required{B", {"No", "Yes"}, "The product may not load without its additive");
    return t.Take();
}
// Recipe codes all sit below 100, in section 0, while the other directories start at 101.
std::vector<Definition> DirectoryCodes::Recipe()
{
    CodeTable t;
    t.SetGroup(kGroupRecipe);
    t.Int(1, "Recipe Arm", 0, 6, "Arm that delivers the recipe (0 = recipe not used)");
    t.Text(2, "Recipe Name", 16, "Name of the recipe on the display and the ticket");
    // Product p sits at code 2 + p, so products 1..6 take codes 3..8, between the name at 2 and
    // the first additive at 19.
    for (int p = 1; p <= 6; ++p)
        t.Float(2 + p, Numbered("Product %d Percentage{R", p), 0, 100, 1, "Share of the product in the blend");
    // The additives are spaced three apart, from 19 for k = 0 to 88 for k = 23. The 0..63 range
    // holds six bits, one per product: 5 (binary 101) injects into products 1 and 3.
    for (int k = 0; k < kRecipeAdditives; ++k)
        t.Int(RecipeAdditiveCode(k), Numbered("Additive %d Products", k + 1), 0, 63,
              "Bit pattern: bit n injects the additive into product n + 1");
    return t.Take();
}

// Shared by both bays; Directories calls it once for each.
std::vector<Definition> DirectoryCodes::Bay()
{
    CodeTable t;
    t.SetGroup(kGroupBay);
    t.Text(101, "Bay Name", 16, "Name of the bay on the display");
    t.Int(102, "Arms in Bay", 0, 6, "Load arms that stand in the bay");
    t.Choice(103, "Bay Permissive", {"Not Required", "Required"}, "Loading waits for the bay's permissive input");
    t.Float(201, "Bay Flow Limit", 0, 20000, 0, "Highest total flow rate of the bay's arms");
    t.Float(301, "Bay Overrun Allowance", 0, 99.9, 1, "Volume past the presets the bay may deliver");
    t.Choice(401, "Bay Temperature Probe", {"Per Meter", "Shared"}, "Where the bay's temperatures come from");
    t.Choice(501, "Bay Pressure Switch", {"Not Used", "Used"}, "Stop the bay when its pressure switch opens");
    t.Choice(601, "Bay Overload Alarm", kOffOn, "Stop the bay when its flow limit is passed");
    t.Int(701, "Host Bay Number", 0, 99, "Number of the bay in host reports", 2);
    t.Choice(801, "Bay Additive Flush", kOffOn, "Flush the bay's additive lines after each transaction");
    return t.Take();
}

} // namespace velquist::sim
