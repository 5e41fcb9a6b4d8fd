/*
 * Runs the fit in three stages, each appending lines to m_details. sumUp turns the samples into
 * power sums of ln(density) and deltaT, coefficients builds the cubic from those sums, and iterate
 * takes the Newton steps; Run then derives D60 from the last alpha. A stage runs only if the one
 * before it succeeded, and list() ends the chain at the first value that is not finite, keeping
 * its name.
 */
#include "calculator/ExpansionFit.h"

#include "calculator/SampleConversion.h"
#include "text/Format.h"

#include <cmath>

namespace velquist {

namespace {

constexpr double kDelta = SampleConversion::kDelta60;

} // namespace

bool ExpansionFit::list(const std::string& name, const char* format, double value)
{
    if (!std::isfinite(value)) {
        m_nonFinite = name;
        return false;
    }
    m_details.push_back("   " + name + " = " + Format(format, value));
    return true;
}

ExpansionFit ExpansionFit::Run(std::vector<SampleData>& samples)
{
    ExpansionFit fit;
    const double n = double(samples.size());
    if (fit.sumUp(samples) && fit.coefficients(n) && fit.iterate(n)) {
        const double alpha60 = fit.Alpha60();
        const auto& s = fit.sums;
        // ln(D60) is the mean over the samples of ln(rho) + alpha*dT*(1 + 0.8*alpha*(dT +
        // delta60)). Summed over the samples, that gives these terms divided by n.
        fit.d60 = std::exp((s[0] + alpha60 * s[2] + 0.8 * alpha60 * alpha60 * (s[4] + kDelta * s[2])) / n);
        if (std::isfinite(fit.d60)) {
            fit.m_details.push_back("***Misc. Data***");
            fit.m_details.push_back("   D60 = " + Format("%8.4f", fit.d60) + " (Kg/m3)");
            fit.m_details.push_back("   Alpha60 = " + Format("%10.8f", alpha60) + " (1/deg F)");
        } else {
            fit.m_nonFinite = "D60";
        }
    }
    return fit;
}

bool ExpansionFit::sumUp(std::vector<SampleData>& samples)
{
    std::vector<double> logs;
    m_details.push_back("***DeltaT***");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The samples are already in degrees F on the 1968 scale, so deltaT is measured from the
        // base temperature on that scale.
        samples[i].deltaT = samples[i].temperature - SampleConversion::kBaseTemperature;
        if (!list(Format("DeltaT%i", int(i)), "%8.4f", samples[i].deltaT))
            return false;
    }
    m_details.push_back("***ln(Density)***");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A density of zero gives -inf here and a negative one gives NaN, and list() stops at
        // either.
        logs.push_back(std::log(samples[i].density));
        if (!list(Format("ln(Density)%i", int(i)), "%8.5f", logs.back()))
            return false;
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double l = logs[i];
        const double dt = samples[i].deltaT;
        // In order, the eight sums are ln, ln squared, dT, ln*dT, dT squared, ln*dT squared, dT
        // cubed and dT to the fourth.
        sums[0] += l;
        sums[1] += l * l;
        sums[2] += dt;
        sums[3] += l * dt;
        sums[4] += dt * dt;
        sums[5] += l * dt * dt;
        sums[6] += dt * dt * dt;
        sums[7] += dt * dt * dt * dt;
    }
    m_details.push_back("***Summations***");
    for (int k = 0; k < 8; ++k) {
        // Shown in single precision, as the calculator always has.
        if (!list("S" + std::to_string(k), "%f", double(float(sums[std::size_t(k)]))))
            return false;
    }
    m_details.push_back("   NumSamples = " + std::to_string(samples.size()));
    return true;
}

bool ExpansionFit::coefficients(double n)
{
    const auto& s = sums;
    const double m = s[2] * kDelta + s[4];
    // a0 is n times the covariance of ln(density) and dT. With all samples at one temperature it
    // is zero, and the linear estimate becomes 0/0.
    a[0] = s[3] - s[0] * s[2] / n;
    a[1] = (kDelta * s[3] + s[5]) * 1.6 + s[4] - ((kDelta * s[2] + s[4]) * 1.6 * s[0] + s[2] * s[2]) / n;
    a[2] = (s[4] * kDelta + s[6] - (s[2] * kDelta + s[4]) * s[2] / n) * 2.4;
    a[3] = ((kDelta * s[4] + 2 * s[6]) * kDelta + s[7] - m * m / n) * 1.28;
    m_details.push_back("***Cubic Equation Coefficients***");
    for (int k = 0; k < 4; ++k)
        if (!list("a" + std::to_string(k), "%f", a[std::size_t(k)]))
            return false;
    return true;
}

double ExpansionFit::NewtonStep(const std::array<double, 4>& c, double x)
{
    // Computes -f(x)/f'(x), both by Horner's rule, where f'(x) = 3*a3*x^2 + 2*a2*x + a1.
    return -(((c[3] * x + c[2]) * x + c[1]) * x + c[0]) / ((3 * c[3] * x + 2 * c[2]) * x + c[1]);
}

bool ExpansionFit::iterate(double n)
{
    // The linear estimate: the fit without the correction term. Its denominator is zero when
    // all samples are at one temperature.
    alpha[0] = a[0] / (sums[2] * sums[2] / n - sums[4]);
    m_details.push_back("***Iterative Process***");
    for (int k = 0; k < kNewtonSteps; ++k) {
        const auto i = std::size_t(k);
        if (!list("alpha" + std::to_string(k + 1), "%18.17f", alpha[i]))
            return false;
        steps[i] = NewtonStep(a, alpha[i]);
        if (!list("DeltaAlpha" + std::to_string(k + 1), "%18.17f", steps[i]))
            return false;
        alpha[i + 1] = alpha[i] + steps[i];
    }
    // The loop lists only alpha1 to alpha5, so the last iterate, alpha6, gets its own check here.
    if (!std::isfinite(Alpha60())) {
        m_nonFinite = "alpha" + std::to_string(kNewtonSteps + 1);
        return false;
    }
    return true;
}

double ExpansionFit::DensityAt(double fahrenheit1968, double alpha60, double d60)
{
    const double dt = fahrenheit1968 - SampleConversion::kBaseTemperature;
    // At the base temperature dt is 0, and the result is d60 itself.
    return d60 * std::exp(-alpha60 * dt * (1 + 0.8 * alpha60 * (dt + kDelta)));
}

} // namespace velquist
