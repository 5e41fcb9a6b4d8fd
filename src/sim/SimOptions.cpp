/*
 * Turns the simulator's command line into one ControllerSettings per controller, plus the fault,
 * link, state and trace options. Parse declares the options with CLI11 and binds most of them
 * directly to members. Resolve then builds shared base settings and copies them once per address
 * list, with the --addresses list first. The signature comes from --signature when it is given,
 * otherwise from the revision looked up in the table chosen by --display-terminal. The accessors
 * only return the parsed options once Parse has succeeded.
 */
#include "SimOptions.h"

#include "SignatureTable.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>

namespace velquist::sim {

namespace {

// strtod must consume the whole text, though it skips leading blanks itself; "10.2" gives 10.2,
// while "10.2a" or an empty text gives none.
std::optional<double> ParseRevision(const std::string& text)
{
    char* end = nullptr;
    const double r = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        return std::nullopt;
    return r;
}

std::optional<std::uint32_t> ParseSignature(const std::string& text)
{
    std::uint32_t v = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, v, 16);
    // Only hex digits of either case are accepted, with no "0x" prefix, so "0x1A" stops at the x
    // and is refused; more than eight characters is refused even when they are leading zeros.
    if (text.empty() || text.size() > 8 || ec != std::errc() || end != last)
        return std::nullopt;
    return v;
}

} // namespace

std::optional<int> SimOptions::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    CLI::App app{"velquist-sim: a simulated Tarnvale III controller on a pseudo-terminal"};
    app.set_version_flag("--version", std::string("velquist-sim ") + VELQUIST_REVISION_TEXT);
    // By default there is one controller with addresses 1 to 6, reporting the revision the
    // simulator was built with.
    std::string addresses = "1,2,3,4,5,6";
    std::vector<std::string> more;
    std::string revision = VELQUIST_REVISION_TEXT;
    std::string signature;
    std::uint32_t seed = 0;
    app.add_option("--addresses", addresses, "line addresses of the controller, one per arm, arm 1 first")
        ->capture_default_str();
    // Each --controller takes exactly one list, so two further controllers need the option twice.
    app.add_option("--controller", more, "line addresses of a further controller on the line (repeatable)")
        ->allow_extra_args(false);
    app.add_option("--revision", revision, "firmware revision the controller reports")->capture_default_str();
    app.add_option("--signature", signature, "firmware signature to report instead (hex)");
    app.add_flag("--display-terminal", m_displayTerminal, "answer as a display terminal");
    app.add_flag("--locked", m_locked, "refuse program commands (programming lock)");
    app.add_flag("--bad-image-crc", m_badImageCrc,
                 "announce a wrong CRC-32 for every image read (equations), which the program must refuse");
    app.add_flag("--two-line-display", m_twoLineDisplay,
                 "a two-line display (the CF answer's fifth character is 0) instead of four lines");
    app.add_option("--refuse-interactive", m_refuseInteractive,
                   "refuse the interactive display request: 800F (an MMI in use) or 801C (no status display)")
        ->check(CLI::IsMember({"800F", "801C"}, CLI::ignore_case));
    app.add_flag("--echo", m_faults.echo, "loop every byte back and answer nothing");
    app.add_option("--noise", m_faults.noise, "rate of stray bytes before a reply")->check(CLI::Range(0.0, 1.0));
    app.add_option("--drop", m_faults.drop, "rate of replies not sent")->check(CLI::Range(0.0, 1.0));
    app.add_option("--bad-check", m_faults.badCheck, "rate of Minicomputer replies with a wrong check byte")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--delay", m_faults.delayMs, "milliseconds to wait before each reply")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--pace", m_faults.pace, "send replies at the line's baud rate");
    auto* seedOption = app.add_option("--seed", seed, "seed of the fault draws, for a repeatable run");
    app.add_option("--link", m_link, "keep a symbolic link at this path to the pseudo-terminal");
    app.add_option("--state", m_stateFile,
                   "JSON file of the values and security levels: loaded at start when it exists,\n"
                   "saved when a programming session ends (LO) and when the simulator stops");
    app.add_flag("--verbose", m_verbose, "trace every frame received and sent on stderr");
    app.footer("Each controller is a six-arm controller with a small site configured: it answers\n"
               "PV/PC (program-code values), XV/XC (security levels), GP, LO and the binary\n"
               "definition requests and the equation set image (SV 04 12 and 04 13)"
               ", the translation image (SV 04 10 and 04 11), and the display and keypad of the companion\n"
               "display programs (SV 04 16 and 04 17, then DR, KP and DX). PC and XC are accepted unless "
               "--locked (then NO24) and put\n"
               "the controller in program mode; LO ends it, and the next accepted PC or XC starts\n"
               "it again, as a remote log-in would, so dumps can follow one another.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help, the version or the error and returns the exit code the program
        // ends with.
        return app.exit(e, out, err);
    }
    // The seed is copied only when given, so without --seed the fault settings keep their own
    // default.
    if (seedOption->count() > 0)
        m_faults.seed = seed;
    std::string error;
    if (!Resolve(addresses, more, revision, signature, error)) {
        err << "velquist-sim: " << error << "\n";
        // Exit code 2 covers a bad address list, signature or revision.
        return 2;
    }
    return std::nullopt;
}

bool SimOptions::Resolve(const std::string& addresses, const std::vector<std::string>& more,
                         const std::string& revision, const std::string& signature, std::string& error)
{
    ControllerSettings base;
    base.displayTerminal = m_displayTerminal;
    base.locked = m_locked;
    base.badImageCrc = m_badImageCrc;
    base.twoLineDisplay = m_twoLineDisplay;
    if (!m_refuseInteractive.empty())
        base.interactiveRefusal = std::uint16_t(std::stoul(m_refuseInteractive, nullptr, 16));
    // A given signature takes precedence, and the revision is then not checked at all.
    if (!signature.empty()) {
        auto s = ParseSignature(signature);
        if (!s) {
            error = "invalid signature \"" + signature + "\": up to 8 hexadecimal digits";
            return false;
        }
        base.signature = *s;
    } else {
        auto r = ParseRevision(revision);
        auto rows = m_displayTerminal ? SignatureTable::DisplayTerminal() : SignatureTable::Controller();
        auto s = r ? SignatureTable::Find(rows, *r) : std::nullopt;
        if (!s) {
            error = "unknown " + std::string(m_displayTerminal ? "display-terminal" : "controller") + " revision \"" +
                    revision + "\"";
            return false;
        }
        base.signature = *s;
    }
    // Cleared first so that resolving again does not append to earlier controllers.
    m_controllers.clear();
    std::vector<std::string> lists{addresses};
    lists.insert(lists.end(), more.begin(), more.end());
    for (const auto& list : lists) {
        // Every controller gets the same base settings and differs only in its addresses.
        ControllerSettings c = base;
        if (!ParseAddresses(list, c.addresses, error))
            return false;
        m_controllers.push_back(std::move(c));
    }
    return true;
}

// For "3,17", the first pass reads 3 from the text before the comma; the second reads 17 up to the
// end, where comma equals the size and the loop returns. An empty item as in "1,,2" or "1,", a
// plus sign, a blank or a number outside 1..99 refuses the whole list. Duplicates are kept as
// given.
bool SimOptions::ParseAddresses(std::string_view text, std::vector<int>& addresses, std::string& error)
{
    // Cleared first, so addresses ends up holding only this list.
    addresses.clear();
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string_view item = text.substr(at, comma - at);
        int a = 0;
        auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), a);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size() || a < 1 || a > 99) {
            error = "invalid address list \"" + std::string(text) + "\": give addresses 1..99 separated by commas";
            return false;
        }
        addresses.push_back(a);
        if (comma == text.size())
            return true;
        at = comma + 1;
    }
}

} // namespace velquist::sim
