#include "FaultInjector.h"

namespace velquist::sim {

FaultInjector::FaultInjector(const FaultSettings& settings, std::uint32_t seed) : m_settings(settings), m_random(seed)
{
}

std::optional<std::vector<std::uint8_t>> FaultInjector::Apply(std::vector<std::uint8_t> reply, LineProtocol protocol)
{
    // Every draw happens for every reply, so one fault's rate does not shift the others'.
    const bool drop = Chance(m_settings.drop);
    const bool noise = Chance(m_settings.noise);
    const bool badCheck = Chance(m_settings.badCheck);
    const std::uint8_t flip = std::uint8_t(std::uniform_int_distribution<int>(1, 255)(m_random));
    if (drop)
        return std::nullopt;
    // A Minicomputer reply ends with the check byte and 7F.
    if (badCheck && protocol == LineProtocol::Minicomputer && reply.size() >= 2)
        reply[reply.size() - 2] ^= flip;
    if (noise) {
        auto junk = Noise();
        reply.insert(reply.begin(), junk.begin(), junk.end());
    }
    return reply;
}

bool FaultInjector::Chance(double rate) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < rate; }

std::vector<std::uint8_t> FaultInjector::Noise()
{
    // Anything but a start byte: the program skips such bytes while it waits for one.
    std::uniform_int_distribution<int> count(1, 8);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> junk(std::size_t(count(m_random)));
    for (auto& b : junk) {
        do
            b = std::uint8_t(byte(m_random));
        while (b == kStx || b == kTerminalStart);
    }
    return junk;
}

} // namespace velquist::sim
