/*
 * Holds one list of definitions per directory type, built once from the code tables, with a map
 * from program code to list position for lookups. Parse and DeviceCode translate between
 * two-character device codes and (type, instance) pairs. Instances tells how many copies a type
 * has, and every copy of a type shares the one list.
 */
#include "Directories.h"

#include "ConfigCodes.h"
#include "DirectoryCodes.h"
#include "SystemCodes.h"

#include <charconv>
#include <cstdio>

namespace velquist::sim {

namespace {

constexpr int kMeters = 6;
constexpr int kProducts = 6;
constexpr int kRecipes = 50;

// The digits of "M3" or "07" as a number, or -1.
int Number(std::string_view digits)
{
    int n = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Leftover characters or no digits at all give -1, so "3x" and "" fail.
    return ec == std::errc() && end == digits.data() + digits.size() ? n : -1;
}

} // namespace

const Directories& Directories::Instance()
{
    // Built on first use, and the language guarantees the initialisation runs once.
    static const Directories directories;
    return directories;
}

Directories::Directories()
{
    m_codes[Config] = ConfigCodes::Build();
    m_codes[System] = SystemCodes::Build();
    m_codes[Arm] = DirectoryCodes::Arm();
    m_codes[Meter] = DirectoryCodes::Meter();
    m_codes[Product] = DirectoryCodes::Product();
    m_codes[Recipe] = DirectoryCodes::Recipe();
    m_codes[BayA] = DirectoryCodes::Bay();
    m_codes[BayB] = DirectoryCodes::Bay();
    // Codes must be unique within a table: for a duplicate, the later position overwrites the
    // earlier in the map, so Find never reaches the first.
    for (int type = 0; type < kTypes; ++type) {
        const auto& codes = m_codes[std::size_t(type)];
        for (std::size_t i = 0; i < codes.size(); ++i)
            m_byCode[std::size_t(type)][codes[i].code] = i;
    }
}

const Definition* Directories::Find(int type, int code) const
{
    if (type < 0 || type >= kTypes)
        return nullptr;
    const auto& index = m_byCode[std::size_t(type)];
    auto it = index.find(code);
    // The pointer lives as long as the singleton.
    return it == index.end() ? nullptr : &m_codes[std::size_t(type)][it->second];
}

std::optional<DirectoryRef> Directories::Parse(std::string_view code)
{
    if (code.size() != 2)
        return std::nullopt;
    static constexpr std::pair<std::string_view, int> kFixed[] = {
        {"CF", Config}, {"SY", System}, {"AR", Arm}, {"BA", BayA}, {"BB", BayB}};
    for (const auto& [text, type] : kFixed) {
        if (code == text)
            return DirectoryRef{type, 0};
    }
    // "M3" gives Meter, instance 2; "M7" fails this range and then the recipe test too, since "M7"
    // is no number.
    const int n = Number(code.substr(1));
    if (code[0] == 'M' && n >= 1 && n <= kMeters)
        return DirectoryRef{Meter, n - 1};
    if (code[0] == 'P' && n >= 1 && n <= kProducts)
        return DirectoryRef{Product, n - 1};
    // Recipes need both digits: "07" gives instance 6, while "00" and "51" fail.
    const int recipe = Number(code);
    if (recipe >= 1 && recipe <= kRecipes)
        return DirectoryRef{Recipe, recipe - 1};
    return std::nullopt;
}

std::string Directories::DeviceCode(int type, int instance)
{
    char text[16];
    switch (type) {
    case Meter: std::snprintf(text, sizeof text, "M%d", instance + 1); return text;
    case Product: std::snprintf(text, sizeof text, "P%d", instance + 1); return text;
    // Zero-padded so the result parses back: instance 6 gives "07".
    case Recipe: std::snprintf(text, sizeof text, "%02d", instance + 1); return text;
    case Config: return "CF";
    case System: return "SY";
    case Arm: return "AR";
    case BayA: return "BA";
    case BayB: return "BB";
    default: return "";
    }
}

int Directories::Instances(int type)
{
    switch (type) {
    case Meter: return kMeters;
    case Product: return kProducts;
    case Recipe: return kRecipes;
    default: return 1;
    }
}

const char* Directories::Name(int type)
{
    static constexpr const char* kNames[kTypes] = {"Config",  "System", "Arm",   "Meter",
                                                   "Product", "Recipe", "Bay A", "Bay B"};
    return type >= 0 && type < kTypes ? kNames[type] : "";
}

} // namespace velquist::sim
