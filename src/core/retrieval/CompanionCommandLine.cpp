/*
 * Builds the two companion command lines and reads them back. RemoteDisplay and InteractiveDisplay
 * produce the text that is handed over. Arguments splits a line into words on spaces. Parse
 * matches those words against the MASTER or the ARMS form, using PortOf and AddressesOf, and both
 * of these rest on Number for the 1..99 range.
 */
#include "retrieval/CompanionCommandLine.h"

#include "text/Format.h"

#include <charconv>

namespace velquist {

namespace {

// A decimal number of at most two digits in 1..99.
std::optional<int> Number(std::string_view digits)
{
    int n = 0;
    const char* end = digits.data() + digits.size();
    // from_chars alone would take the "7" of "7x"; the checks below also require the whole text to
    // be used and at most two digits, so "7x", "007", "0", "100" and an empty string give nothing.
    auto [last, ec] = std::from_chars(digits.data(), end, n);
    if (digits.empty() || digits.size() > 2 || ec != std::errc() || last != end || n < 1 || n > 99)
        return std::nullopt;
    return n;
}

} // namespace

std::string CompanionCommandLine::RemoteDisplay(int port, bool quad)
{
    // RemoteDisplay(3, true) gives " MASTER COM3 QUAD"; the leading space is part of the line.
    return Format(" MASTER COM%d", port) + (quad ? " QUAD" : "");
}

std::string CompanionCommandLine::InteractiveDisplay(int port, std::span<const int> armAddresses)
{
    std::string line = Format(" COM%d ARMS ", port);
    for (std::size_t arm = 0; arm < armAddresses.size() && arm < std::size_t(kMaxArms); ++arm) {
        // An address of 0 ends the list, so InteractiveDisplay(4, {1, 12, 0, 5}) gives " COM4 ARMS
        // 01,12".
        if (armAddresses[arm] == 0)
            break;
        if (arm > 0)
            line += ",";
        line += Format("%02d", armAddresses[arm]);
    }
    return line;
}

std::vector<std::string> CompanionCommandLine::Arguments(std::string_view commandLine)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < commandLine.size()) {
        // Runs of spaces and leading or trailing spaces make no empty words: "  COM4  ARMS 01"
        // gives "COM4", "ARMS", "01".
        const std::size_t start = commandLine.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        // The last word has no space after it, so it ends at the line's end.
        const std::size_t end = std::min(commandLine.find(' ', start), commandLine.size());
        words.emplace_back(commandLine.substr(start, end - start));
        at = end;
    }
    return words;
}

std::optional<int> CompanionCommandLine::PortOf(std::string_view word)
{
    if (!word.starts_with("COM"))
        return std::nullopt;
    // "COM12" gives 12; "COM" alone leaves an empty number and gives nothing, and the prefix test
    // is case-sensitive.
    return Number(word.substr(3));
}

std::optional<std::vector<int>> CompanionCommandLine::AddressesOf(std::string_view list)
{
    std::vector<int> addresses;
    std::size_t at = 0;
    while (true) {
        // "01,12" gives 1 and 12. An empty item ("01,,02" or a trailing comma) fails, and so does
        // a seventh address, because the size check comes before the push.
        const std::size_t comma = std::min(list.find(',', at), list.size());
        auto address = Number(list.substr(at, comma - at));
        if (!address || addresses.size() == std::size_t(kMaxArms))
            return std::nullopt;
        addresses.push_back(*address);
        if (comma == list.size())
            return addresses;
        at = comma + 1;
    }
}

std::optional<CompanionCommandLine::Parsed> CompanionCommandLine::Parse(const std::vector<std::string>& arguments,
                                                                        std::string& error)
{
    Parsed parsed;
    const std::size_t n = arguments.size();
    // A first word "MASTER" takes this branch; if its form fails, the ARMS branch is not tried and
    // the general message is set.
    if (n >= 2 && n <= 3 && arguments[0] == "MASTER") {
        parsed.master = true;
        auto port = PortOf(arguments[1]);
        if (port && (n == 2 || arguments[2] == "QUAD")) {
            parsed.port = *port;
            parsed.quad = n == 3;
            return parsed;
        }
    } else if (n >= 2 && n <= 3 && arguments[1] == "ARMS") {
        auto port = PortOf(arguments[0]);
        // Two words stand for an empty but valid list, so a valid port alone reaches the specific
        // message below.
        auto addresses = n == 3 ? AddressesOf(arguments[2]) : std::optional<std::vector<int>>(std::vector<int>{});
        if (port && addresses && !addresses->empty()) {
            parsed.port = *port;
            parsed.addresses = std::move(*addresses);
            return parsed;
        }
        // Only a valid port with no addresses gets this message; a malformed list gets the general
        // one.
        if (port && addresses) {
            error = "no arm address to talk to";
            return std::nullopt;
        }
    }
    error = "expected \"MASTER COM<n> [QUAD]\" or \"COM<n> ARMS <address>,<address>...\" (ports and addresses 1..99, "
            "at most 6 arms)";
    return std::nullopt;
}

} // namespace velquist
