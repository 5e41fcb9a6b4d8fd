#pragma once

#include "calculator/SampleData.h"

#include <array>
#include <string>
#include <vector>

namespace velquist {

// The least-squares fit of the thermal expansion coefficient at 60 degrees F (alpha60) and
// the density at 60 degrees F (D60) to samples in kg/m3 and degrees F (1968 scale), by the
// logarithmic density law with its 0.8 correction term:
//   ln(rho) = ln(D60) - alpha*dT*(1 + 0.8*alpha*(dT + delta60)),
// whose normal equation is a cubic in alpha, solved by five Newton steps from the linear
// estimate. Every step is listed in the details as the calculator shows them.
class ExpansionFit {
public:
    static constexpr int kNewtonSteps = 5;

    // Sets each sample's deltaT. Stops at the first number that is not finite (a density of
    // zero or less, samples all at one temperature, a cubic without slope at an iterate),
    // listing the details up to it.
    static ExpansionFit Run(std::vector<SampleData>& samples);
    // One Newton step of the cubic a0 + a1*x + a2*x^2 + a3*x^3 at x (not finite where the
    // cubic has no slope).
    static double NewtonStep(const std::array<double, 4>& a, double x);
    // The fitted law: the density in kg/m3 at a temperature in degrees F (1968 scale).
    static double DensityAt(double fahrenheit1968, double alpha60, double d60);

    bool Ok() const { return m_nonFinite.empty(); }
    // The name of the first number that is not finite ("alpha1", "DeltaAlpha2", "D60"), or
    // empty.
    const std::string& NonFinite() const { return m_nonFinite; }
    const std::vector<std::string>& Details() const { return m_details; }

    std::array<double, 8> sums{};
    std::array<double, 4> a{};
    std::array<double, kNewtonSteps + 1> alpha{};
    std::array<double, kNewtonSteps> steps{};
    double d60 = 0.0;
    double Alpha60() const { return alpha[kNewtonSteps]; }

private:
    // Lists "   <name> = <value>" when the value is finite; false (and the name kept) when not.
    bool list(const std::string& name, const char* format, double value);
    bool sumUp(std::vector<SampleData>& samples);
    bool coefficients(double n);
    bool iterate(double n);

    std::vector<std::string> m_details;
    std::string m_nonFinite;
};

} // namespace velquist
