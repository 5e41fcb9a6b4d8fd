#pragma once

#include "ControllerPart.h"
#include "TextCommand.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace velquist::sim {

// The nonresettable totalizers, "VT": per product of an arm ("VT <type> P<n>"), per additive
// injector ("VT A<nn>") and per recipe ("VT <type> <nn>"), for the volume types R (indicated),
// G (gross), N (gross at standard temperature), P (gross at standard temperature and
// pressure) and M (mass). An arm answers only for what it has, as the program codes say: its
// products (Config 001..003+), the injectors assigned to it (Config 020, System 810+) and the
// recipes that name it (recipe code 001); anything else is "not assigned" (NO30). Totals
// grow while the simulator runs, except those of what was never loaded (the site's premium
// product and its recipe, additive 2), which stay 0.
class TotalsPart : public ControllerPart {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr int kNotAssigned = 30;

    explicit TotalsPart(Clock clock = {});
    void Register(Controller& controller) override;

private:
    std::string answer(const TextCommand& c);
    std::optional<int> number(const std::string& directory, int arm, int code) const;
    // Products of a 0-based arm as the configuration has it (0 when the arm is not configured).
    int productsOf(int arm) const;
    // The indicated volume of a totalizer now: its start plus what flowed since the start.
    double indicated(double start, double litresPerSecond) const;
    static std::optional<std::string> typed(char type, double indicated);

    Controller* m_controller = nullptr;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace velquist::sim
