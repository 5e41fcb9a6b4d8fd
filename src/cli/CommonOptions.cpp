#include "CommonOptions.h"

#include "comm/BaudTable.h"
#include "platform/AppPaths.h"

#include <algorithm>
#include <charconv>

namespace velquist::cli {

namespace {

constexpr int kMaxPort = 99;
constexpr int kMaxAddress = 99;
constexpr std::size_t kFurtherArms = 5;

bool allDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> toInt(std::string_view s)
{
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// "8,9,0": up to five addresses 0..99.
std::optional<std::vector<int>> parseArms(const std::string& text)
{
    std::vector<int> arms;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        auto v = toInt(std::string_view(text).substr(at, comma - at));
        if (!v || *v < 0 || *v > kMaxAddress || arms.size() == kFurtherArms)
            return std::nullopt;
        arms.push_back(*v);
        at = comma + 1;
    }
    return arms;
}

} // namespace

std::string CommonOptions::BaudRates()
{
    std::string text;
    for (const auto& e : BaudTable::Entries())
        text += (text.empty() ? "" : ", ") + std::string(e.name);
    return text;
}

void CommonOptions::AddTo(CLI::App& app)
{
    const char* group = "Connection";
    m_portOption = app.add_option("--port", m_port,
                                  "COM number 1..99 (its device from the settings file), or a device path such as "
                                  "/dev/ttyUSB0, which then stands for COM1 (default: COM1, or the document's port)")
                       ->check([](const std::string& v) -> std::string {
                           if (!allDigits(v))
                               return v.empty() ? "give a COM number or a device path" : "";
                           auto n = toInt(v);
                           return n && *n >= 1 && *n <= kMaxPort ? "" : "COM numbers are 1..99";
                       })
                       ->group(group);
    m_protocolOption =
        app.add_option("--protocol", m_protocol, "line protocol (default: minicomputer, or the document's)")
            ->transform(CLI::IsMember({"terminal", "minicomputer"}, CLI::ignore_case))
            ->group(group);
    m_addressOption = app.add_option("--address", m_address, "controller (arm 1) address 1..99 (default 1)")
                          ->check(CLI::Range(1, kMaxAddress))
                          ->group(group);
    m_armsOption = app.add_option("--arms", m_arms,
                                  "addresses of arms 2..6 for a new document, e.g. 8,9 (unlisted arms 0 = not "
                                  "addressable; default: the address + 1 .. + 5)")
                       ->check([](const std::string& v) -> std::string {
                           return parseArms(v) ? "" : "give up to five addresses 0..99 separated by commas";
                       })
                       ->group(group);

    const char* line = "Line settings (default: the port's stored \"Comm\" settings, else 38400,N,8,1)";
    m_baudOption = app.add_option("--baud", m_baud, "baud rate: " + BaudRates())
                       ->check([](const std::string& v) -> std::string {
                           auto rate = toInt(v);
                           return rate && BaudTable::Find(std::uint32_t(*rate)) >= 0 && *rate > 0
                                      ? ""
                                      : "the controller's line runs at " + BaudRates() + " bit/s, not " + v;
                       })
                       ->group(line);
    m_dataBitsOption = app.add_option("--data-bits", m_dataBits, "7 or 8")->check(CLI::IsMember({7, 8}))->group(line);
    m_parityOption = app.add_option("--parity", m_parity, "none, odd, even, mark or space")
                         ->transform(CLI::IsMember({"none", "odd", "even", "mark", "space"}, CLI::ignore_case))
                         ->group(line);
    m_stopBitsOption = app.add_option("--stop-bits", m_stopBits, "1 or 2")->check(CLI::IsMember({1, 2}))->group(line);

    const char* other = "Other";
    app.add_option("--trace", m_trace, "write a hex trace of the line traffic to FILE")->group(other);
    m_defsOption = app.add_option("--defs", m_defs, "definitions folder (PARAM.DAT, *.SD3)")->group(other);
    app.add_option("--on-error", m_onError,
                   "answer to communication failures during a transfer: abort, retry (at most 3 times in a row) or "
                   "ignore (default abort)")
        ->transform(CLI::IsMember({"abort", "retry", "ignore"}, CLI::ignore_case))
        ->group(other);
}

std::optional<int> CommonOptions::PortNumber() const
{
    if (!given(m_portOption))
        return std::nullopt;
    return allDigits(m_port) ? toInt(m_port) : std::optional<int>(1);
}

std::optional<std::string> CommonOptions::DevicePath() const
{
    if (!given(m_portOption) || allDigits(m_port))
        return std::nullopt;
    return m_port;
}

std::optional<int> CommonOptions::ProtocolType() const
{
    if (!given(m_protocolOption))
        return std::nullopt;
    return m_protocol == "terminal" ? Terminal : Minicomputer;
}

std::optional<int> CommonOptions::Address() const
{
    return given(m_addressOption) ? std::optional<int>(m_address) : std::nullopt;
}

std::optional<std::vector<int>> CommonOptions::ArmAddresses() const
{
    if (!given(m_armsOption))
        return std::nullopt;
    auto arms = parseArms(m_arms);
    if (arms)
        arms->resize(kFurtherArms, 0);
    return arms;
}

bool CommonOptions::HasLineSettings() const
{
    return given(m_baudOption) || given(m_dataBitsOption) || given(m_parityOption) || given(m_stopBitsOption);
}

Dcb CommonOptions::ApplyLineSettings(Dcb dcb) const
{
    if (given(m_baudOption))
        dcb.BaudRate = m_baud;
    if (given(m_dataBitsOption))
        dcb.ByteSize = std::uint8_t(m_dataBits);
    if (given(m_parityOption)) {
        static const std::vector<std::string> names = {"none", "odd", "even", "mark", "space"};
        dcb.Parity = std::uint8_t(std::find(names.begin(), names.end(), m_parity) - names.begin());
    }
    if (given(m_stopBitsOption))
        dcb.StopBits = m_stopBits == 2 ? Dcb::TwoStopBits : Dcb::OneStopBit;
    return dcb;
}

std::filesystem::path CommonOptions::DefinitionsDir() const
{
    return given(m_defsOption) ? m_defs : AppPaths::DefinitionsDir();
}

ConsoleUi::OnError CommonOptions::OnError() const
{
    if (m_onError == "retry")
        return ConsoleUi::OnError::Retry;
    if (m_onError == "ignore")
        return ConsoleUi::OnError::Ignore;
    return ConsoleUi::OnError::Abort;
}

} // namespace velquist::cli
