#include "TotalsPart.h"

#include "Controller.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace velquist::sim {

namespace {

constexpr int kInvalidCommand = 0;
constexpr int kInjectors = 24;
constexpr int kRecipes = 50;

// Where a totalizer stood when the simulator started, and how fast it grows (litres a
// second of simulated loading). A total of 0 was never loaded and stays so.
struct Meter {
    double start;
    double rate;
};

// The site of SiteDefaults: regular and premium on the blender (arm 1), diesel on arm 2.
Meter ProductMeter(int arm, int product)
{
    if (arm == 0 && product == 0)
        return {1843210.0, 2.5};
    if (arm == 0 && product == 1)
        return {0, 0}; // premium was never loaded
    if (arm == 1 && product == 0)
        return {962480.0, 1.5};
    return {100000.0 * (arm + 1) + 10000.0 * (product + 1), 1.0};
}

Meter RecipeMeter(int recipe)
{
    switch (recipe) {
    case 0: return {1512300.0, 2.0};
    case 1: return {0, 0}; // premium
    case 2: return {330910.0, 0.5};
    case 3: return {962480.0, 1.5};
    default: return {50000.0 * (recipe + 1), 0.2};
    }
}

Meter AdditiveMeter(int injector)
{
    switch (injector) {
    case 0: return {1843.2, 0.01};
    case 1: return {0, 0}; // the premium's additive
    case 2: return {962.5, 0.005};
    default: return {100.0 * (injector + 1), 0.001};
    }
}

// The words "P3", "07" or "A12" as a number after `skip` characters, when the word is
// exactly that long.
std::optional<int> Index(const std::string& word, std::size_t skip, std::size_t length)
{
    if (word.size() != length)
        return std::nullopt;
    int n = 0;
    auto [end, ec] = std::from_chars(word.data() + skip, word.data() + word.size(), n);
    if (ec != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return n;
}

} // namespace

TotalsPart::TotalsPart(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })), m_start(m_clock())
{
}

void TotalsPart::Register(Controller& controller)
{
    m_controller = &controller;
    controller.AddText("VT", [this](const TextCommand& c) { return answer(c); });
}

std::optional<int> TotalsPart::number(const std::string& directory, int arm, int code) const
{
    auto value = m_controller->store().Get(directory, arm, code);
    if (!value)
        return std::nullopt;
    return int(std::strtod(value->c_str(), nullptr));
}

int TotalsPart::productsOf(int arm) const
{
    if (arm < 0 || arm >= number("CF", 0, 1).value_or(0))
        return 0;
    if (number("CF", 0, 2 + 2 * arm).value_or(0) == 0)
        return 1;
    return number("CF", 0, 3 + 2 * arm).value_or(0);
}

double TotalsPart::indicated(double start, double litresPerSecond) const
{
    const double seconds = std::chrono::duration<double>(m_clock() - m_start).count();
    return start == 0 ? 0 : start + litresPerSecond * seconds;
}

std::optional<std::string> TotalsPart::typed(char type, double indicated)
{
    // Gross, at standard temperature, at standard temperature and pressure, and mass (kg):
    // fixed fractions of the indicated volume for a product near 15 degrees.
    double value = 0;
    switch (type) {
    case 'R': value = indicated; break;
    case 'G': value = indicated * 0.9992; break;
    case 'N': value = indicated * 0.9871; break;
    case 'P': value = indicated * 0.9868; break;
    case 'M': value = indicated * 0.7481; break;
    default: return std::nullopt;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%09.1f", value);
    return text;
}

std::string TotalsPart::answer(const TextCommand& c)
{
    if (m_controller->settings().displayTerminal)
        return TextCommand::Rejected(kInvalidCommand);
    const std::vector<std::string> words = c.Words();
    const int arm = c.arm();
    if (words.size() == 2) {
        // "VT Ann": the injector must be installed and assigned to this arm.
        auto injector = Index(words[1], 1, 3);
        if (!injector || words[1][0] != 'A' || *injector < 1 || *injector > kInjectors)
            return TextCommand::Rejected(kInvalidCommand);
        const int k = *injector - 1;
        const bool installed = k < number("CF", 0, 20).value_or(0) && number("SY", 0, 810 + 3 * k).value_or(0) != 0;
        if (!installed || number("SY", 0, 811 + 3 * k).value_or(-1) != arm)
            return TextCommand::Rejected(kNotAssigned);
        const Meter m = AdditiveMeter(k);
        return c.Answer(*typed('R', indicated(m.start, m.rate)));
    }
    if (words.size() != 3 || words[1].size() != 1)
        return TextCommand::Rejected(kInvalidCommand);
    const char type = words[1][0];
    Meter meter{};
    if (words[2][0] == 'P') {
        auto product = Index(words[2], 1, 2);
        if (!product || *product < 1 || *product > 6)
            return TextCommand::Rejected(kInvalidCommand);
        if (*product > productsOf(arm))
            return TextCommand::Rejected(kNotAssigned);
        meter = ProductMeter(arm, *product - 1);
    } else {
        auto recipe = Index(words[2], 0, 2);
        if (!recipe || *recipe < 1 || *recipe > kRecipes)
            return TextCommand::Rejected(kInvalidCommand);
        if (number(words[2], arm, 1).value_or(0) != arm + 1) // the arm that uses the recipe, 1-based
            return TextCommand::Rejected(kNotAssigned);
        meter = RecipeMeter(*recipe - 1);
    }
    auto value = typed(type, indicated(meter.start, meter.rate));
    return value ? c.Answer(*value) : TextCommand::Rejected(kInvalidCommand);
}

} // namespace velquist::sim
