/*
 * Builds the starting raw value of every code in a directory. OverridesFor picks one builder per
 * directory type, and that builder returns a sparse map holding only the codes this site sets.
 * Values then adds every other code the Directories registry lists for that type, each with its
 * neutral value; try_emplace never replaces an override. Level gives a code's security level from
 * its directory type and number. No state is shared, so each call builds a fresh map.
 */
#include "SiteDefaults.h"

#include "SystemCodes.h"

#include <array>
#include <map>
#include <optional>

namespace velquist::sim {

namespace {

using Overrides = std::map<int, std::string>;

// Digital points of the site: function, arm, meter, product.
struct Point {
    // Each field is written as decimal text into one of four consecutive codes, in this order.
    int function, arm, meter, product;
};

// Writes the nth point (counting from 0) to codes first + 4n through first + 4n + 3. For example,
// with first 301 the third point fills 309..312. operator[] overwrites any value already at those
// codes.
void AddPoints(Overrides& o, int first, std::initializer_list<Point> points)
{
    int n = 0;
    for (const Point& p : points) {
        // The post-increment makes the first point start exactly at `first`.
        const int base = first + 4 * n++;
        o[base] = std::to_string(p.function);
        o[base + 1] = std::to_string(p.arm);
        o[base + 2] = std::to_string(p.meter);
        o[base + 3] = std::to_string(p.product);
    }
}

Overrides ConfigValues()
{
    Overrides o{{1, "2"},
                {2, "2"},
                {3, "2"},
                {4, "0"},
                {5, "1"},
                {20, "4"},
                // pulse output 1 repeats arm 1's total; output 2 is not used
                {201, "1"},
                {202, "0"},
                {203, "1.0"},
                {204, "0"},
                {205, "1000"},
                {208, "1.0"}};
    // Sets every fourth code from 106 to 142 (106, 110, …, 142), ten codes in all.
    for (int j = 0; j < 10; ++j)
        o[106 + 4 * j] = "1.0";
    // Inputs: the security switch, a permissive per arm, remote stop of all arms.
    AddPoints(o, 301, {{1, 0, 0, 0}, {3, 0, 0, 0}, {3, 1, 0, 0}, {7, 0, 0, 0}});
    // Outputs: upstream and downstream valve per meter, a pump per meter, the solenoids of
    // the four piston injectors, the alarm relay.
    AddPoints(o, 501,
              {{2, 0, 0, 0},
               {3, 0, 0, 0},
               {2, 0, 1, 0},
               {3, 0, 1, 0},
               {2, 1, 0, 0},
               {3, 1, 0, 0},
               {1, 0, 0, 0},
               {1, 0, 1, 0},
               {1, 1, 0, 0},
               {33, 0, 0, 0},
               {34, 0, 0, 0},
               {35, 1, 0, 0},
               {36, 1, 0, 0},
               {4, 0, 0, 0}});
    // Analog: an RTD temperature probe per meter.
    const std::array<std::pair<int, int>, 3> probes{{{0, 0}, {0, 1}, {1, 0}}};
    // Each probe owns a block of ten codes: probe 0 uses 901..905, probe 1 uses 911..915 and probe
    // 2 uses 921..925. Only the first five codes of each block are set. The pair's first and
    // second members go to base + 1 and base + 2.
    for (std::size_t g = 0; g < probes.size(); ++g) {
        const int base = 901 + 10 * int(g);
        o[base] = "1";
        o[base + 1] = std::to_string(probes[g].first);
        o[base + 2] = std::to_string(probes[g].second);
        o[base + 3] = "0.5";
        o[base + 4] = "3";
    }
    return o;
}

Overrides SystemValues(const std::vector<int>& addresses)
{
    Overrides o{{98, "15"},     {101, "01/15/25"}, {102, "08:30:00"}, {103, "Northfield Terminal"},
                {106, "1"},     {120, "60"},       {121, "30"},       {130, "1284"},
                {139, "1"},     {140, "1"},        {156, "2"},        {157, "3"},
                {158, "4"},     {201, "250"},      {202, "50.0"},     {203, "20.0"},
                {204, "30"},    {301, "1"},        {302, "5.0"},      {303, "5.0"},
                {401, "2"},     {402, "60.0"},     {403, "60.0"},     {601, "2"},
                {710, "3"},     {711, "1"},        {712, "1"},        {713, "3"},
                {732, "06:00A"}};
    // Codes 701..706 take the addresses in order, and any missing address gives "0". With
    // addresses {1, 2}, code 701 is "1", 702 is "2" and 703..706 are "0". Addresses after the
    // sixth are ignored.
    for (int a = 0; a < 6; ++a)
        o[701 + a] = std::to_string(a < int(addresses.size()) ? addresses[std::size_t(a)] : 0);
    // Codes 602..613 are the twelve codes SystemCodes gives the names from SystemAlarms.
    for (int code = SystemCodes::kFirstAlarm; code < SystemCodes::kFirstAlarm + 12; ++code)
        o[code] = "2"; // system alarms energize relay 1
    // Piston injectors 1 and 2 on the blender's meters 1 and 2, 3 and 4 on the straight arm.
    const std::array<std::pair<int, int>, 4> injectors{{{0, 1}, {0, 2}, {1, 0}, {1, 0}}};
    // Injector k uses codes 810 + 3k, 811 + 3k and 812 + 3k, so k = 3 fills 819..821. 811 holds
    // the arm and 812 the meter bit pattern, so injector 2 gets arm "0" and pattern "2" (bit 1,
    // meter 2). Its low-volume alarm is kFirstAlarm + 12 + 3k, the first of the three per-additive
    // alarm codes after the twelve system alarms, which is 614 for k = 0.
    for (int k = 0; k < int(injectors.size()); ++k) {
        o[810 + 3 * k] = "1";
        o[811 + 3 * k] = std::to_string(injectors[std::size_t(k)].first);
        o[812 + 3 * k] = std::to_string(injectors[std::size_t(k)].second);
        o[SystemCodes::kFirstAlarm + 12 + 3 * k] = "2"; // low volume alarm
    }
    return o;
}

Overrides ArmValues(int arm)
{
    // Only arms 0 and 1 are marked in use.
    const bool used = arm < 2;
    // Names count from 1, so arm 0 is "Arm 1".
    Overrides o{{101, "Arm " + std::to_string(arm + 1)},
                {104, "9000"},
                {109, used ? "1" : "0"},
                {201, "150.0"},
                {202, arm == 0 ? "600.0" : "500.0"},
                {203, "2.0"},
                {601, "1"},
                {602, "1"}};
    return o;
}

Overrides MeterValues(int arm, int meter)
{
    // kFactors is indexed by arm, so arm must be below 6. Code 102 is the arm's factor plus 0.5
    // per meter index: arm 1, meter 1 gives 98.75 + 0.5 = 99.25, which std::to_string writes as
    // "99.250000".
    static const std::array<double, 6> kFactors{100.25, 98.75, 100.0, 100.0, 100.0, 100.0};
    static const std::array<std::array<const char*, 2>, 2> kMeterFactors{{{"1.0012", "0.9987"}, {"1.0005", "1.0"}}};
    Overrides o{{101, "Meter " + std::to_string(meter + 1)},
                {102, std::to_string(kFactors[std::size_t(arm)] + 0.5 * meter)},
                {202, "600.0"}};
    // Code 301 is set only for meters 0 and 1 of arms 0 and 1. Every other meter gets the neutral
    // value that Values fills in.
    if (arm < 2 && meter < 2)
        o[301] = kMeterFactors[std::size_t(arm)][std::size_t(meter)];
    return o;
}

Overrides ProductValues(int arm, int product)
{
    struct Product {
        int arm, product;
        const char *name, *code, *density, *coefficient;
    };
    // The lookup matches on both arm and product. A pair with no entry falls through to a numbered
    // name only.
    static constexpr Product kProducts[] = {
        {0, 0, "Regular 87", "REG", "740.0", "0.001200"},
        {0, 1, "Premium 93", "PRE", "755.0", "0.001150"},
        {1, 0, "Diesel ULSD", "ULSD", "840.0", "0.000830"},
    };
    for (const auto& p : kProducts) {
        if (p.arm == arm && p.product == product)
            return {{101, p.name}, {102, p.code}, {401, p.density}, {402, p.coefficient}, {403, "2"}};
    }
    // For example, product 1 gives "Product 2" and no other code.
    return {{101, "Product " + std::to_string(product + 1)}};
}

Overrides RecipeValues(int recipe)
{
    // Recipes 0 to 3 are defined. Any other recipe sets only its name code 2, so everything else
    // is neutral.
    switch (recipe) {
    case 0: return {{1, "1"}, {2, "Regular 87"}, {3, "100.0"}, {19, "1"}};
    case 1: return {{1, "1"}, {2, "Premium 93"}, {4, "100.0"}, {22, "2"}};
    // The midgrade splits 62.5 and 37.5 between codes 3 and 4, which sum to the 100.0 that recipes
    // 0 and 1 each put in one code.
    case 2: return {{1, "1"}, {2, "Midgrade 89"}, {3, "62.5"}, {4, "37.5"}, {19, "1"}, {22, "2"}};
    case 3: return {{1, "2"}, {2, "Diesel ULSD"}, {3, "100.0"}, {25, "1"}};
    default: return {{2, "Recipe " + std::to_string(recipe + 1)}};
    }
}

Overrides BayValues(int type)
{
    // Every type that reaches here, other than BayA, gets the Bay B values.
    const bool bayA = type == Directories::BayA;
    return {{101, bayA ? "Bay A" : "Bay B"}, {102, bayA ? "2" : "0"}};
}

// The default branch treats every type not listed above as a bay.
Overrides OverridesFor(const DirectoryRef& dir, int arm, const std::vector<int>& addresses)
{
    switch (dir.type) {
    case Directories::Config: return ConfigValues();
    case Directories::System: return SystemValues(addresses);
    case Directories::Arm: return ArmValues(arm);
    // For meters and products the directory instance is the index; for recipes it is the recipe
    // number.
    case Directories::Meter: return MeterValues(arm, dir.instance);
    case Directories::Product: return ProductValues(arm, dir.instance);
    case Directories::Recipe: return RecipeValues(dir.instance);
    default: return BayValues(dir.type);
    }
}

// Text codes get an empty string. A numeric code gets 0 when its range contains 0, and its minimum
// otherwise. A range of 1..99 gives "1.000000", -50..150 gives "0.000000" and -10..-1 gives
// "-10.000000".
std::string Neutral(const Definition& d)
{
    if (d.IsText())
        return "";
    const double v = d.minimum > 0 || d.maximum < 0 ? double(d.minimum) : 0.0;
    return std::to_string(v);
}

} // namespace

std::map<int, std::string> SiteDefaults::Values(const DirectoryRef& dir, int arm, const std::vector<int>& addresses)
{
    // Override codes are added first, so the neutral values below only fill the gaps. An override
    // code the registry does not list still stays in the result.
    Overrides values = OverridesFor(dir, arm, addresses);
    for (const auto& d : Directories::Instance().Codes(dir.type))
        values.try_emplace(d.code, Neutral(d));
    return values;
}

int SiteDefaults::Level(int type, int code)
{
    switch (type) {
    case Directories::Config: return 5;
    case Directories::System:
        // Codes 156..158 keep level 5 whatever their range.
        if (SystemCodes::FixedLevel(code))
            return 5;
        // Communications codes 700..799 get level 3 and every other System code level 4: for
        // example, 710 gives 3 and 201 gives 4.
        return code >= 700 && code < 800 ? 3 : 4;
    case Directories::Meter:
        // K-factor and meter factor are weights and measures codes.
        return code == 102 || code == 301 ? 4 : 3;
    case Directories::Product:
    // Products and recipes are level 2. Arms, bays and any other type fall to level 3.
    case Directories::Recipe: return 2;
    default: return 3;
    }
}

} // namespace velquist::sim
