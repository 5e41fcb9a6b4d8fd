/*
 * Simulates the text commands of a controller's terminal. Register installs one handler, answer,
 * for every code in kReplies and also for "EQ" and "PT". answer checks the argument and the
 * current state, lets control update the flags and transaction counter, then picks the reply.
 * Bitmap encodes those flags, plus a keypad flag driven by the clock, into 16 digit characters.
 * Register must run before any command, since printTicket queues its report through m_controller.
 */
#include "TerminalPart.h"

#include "Controller.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace velquist::sim {

namespace {

// These error numbers are passed to TextCommand::Rejected.
constexpr int kInvalidCommand = 0;
constexpr int kFlowActive = 4;
constexpr int kNoTransaction = 5;

// What the command set answers: the command with a value, or only the echo (an empty value).
// A command that needs its argument is refused without one.
struct Reply {
    // Two-letter command key, matched exactly against the command's key.
    const char* code;
    bool needsArgument;
    const char* value;
};

// clang-format off
constexpr Reply kReplies[] = {
    {"EA", true, "0000"}, {"RS", false, ""}, {"RA", true, ""}, {"SR", false, "10.26 TARNVALE III"},
    {"RR", false, ""}, {"TS", true, ""}, {"TR", true, ""}, {"CF", false, "3A7C"}, {"CV", false, "OK"},
    {"SW", false, "0101"}, {"GD", false, ""}, {"FL", false, ""}, {"RD", true, "0"}, {"RQ", false, "0"},
    {"PF", false, "11/30/26 04:12"}, {"VT", true, "0012345.6"}, {"AN", true, "4.02"}, {"SD", true, ""},
    {"IC", true, "0"}, {"IR", false, ""}, {"OA", false, "0000"}, {"BA", false, "AAAAAA"},
    {"MC", true, ""}, {"MR", true, "1.0000"},
    {"AT", true, ""}, {"AV", true, ""}, {"LT", true, "0041 1000.0"}, {"LP", true, "1 1000.0 998.7"},
    {"LD", true, ""}, {"RB", false, "1"}, {"RP", false, "1000"}, {"RT", true, "1000.0 998.7"}, {"TI", true, ""},
    {"TN", false, ""}, {"CP", false, ""}, {"DS", true, ""}, {"LS", true, "0"},
    {"ER", true, "11/30/26 04:12 POWER FAIL"}, {"ES", true, "1"}, {"PR", true, ""}, {"PS", true, ""},
    {"BR", true, ""}, {"BW", true, ""},
    {"WD", true, ""}, {"WA", true, ""}, {"WB", true, ""}, {"WC", true, ""}, {"WP", true, ""}, {"WQ", true, ""},
    {"WX", true, ""}, {"RK", false, ""}, {"DA", false, ""}, {"GK", false, "0"}, {"DY", true, ""},
    {"FS", false, ""}, {"SS", false, ""},
    {"AB", true, ""}, {"AO", true, ""}, {"AP", false, ""}, {"AR", true, ""}, {"AU", false, ""},
    {"CT", false, ""}, {"ET", false, ""}, {"OR", true, ""}, {"RE", true, ""}, {"PP", false, ""},
    {"SB", true, ""}, {"SF", true, ""}, {"EB", false, ""}, {"SA", false, ""}, {"SP", false, ""},
    {"ST", false, ""}, {"TA", true, ""}, {"TD", true, ""}, {"TW", true, "0"}, {"MS", true, ""},
    {"MP", true, "1"}, {"RC", true, "1 100"}, {"RF", true, "600 60"}, {"RL", true, "0.5"}, {"RN", true, "DIESEL"},
    {"CD", true, ""}, {"DI", true, "00042 J SMITH"}, {"DD", true, ""}, {"DQ", true, "Y"}, {"DU", false, ""},
};
// clang-format on

std::string now(const char* format)
{
    // localtime_r fills a local std::tm instead of sharing the static one std::localtime uses. The
    // formats used here fit the 64-byte buffer.
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace

// The header declares m_clock before m_start, so m_start is read from the clock actually chosen,
// including the default steady_clock one.
TerminalPart::TerminalPart(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })), m_start(m_clock())
{
}

void TerminalPart::Register(Controller& controller)
{
    m_controller = &controller;
    // Every code gets the same handler. answer then tells the codes apart by key.
    auto add = [this](const std::string& code) {
        m_controller->AddText(code, [this](const TextCommand& c) { return answer(c); });
    };
    for (const Reply& r : kReplies)
        add(r.code);
    add("EQ");
    add("PT");
}

std::string TerminalPart::Bitmap() const
{
    // Each of the 16 entries is a 4-bit value written as '0' + value. Entry 0 has bit 0 for AU,
    // bit 1 for FL and bit 3 for power, so an authorized, flowing controller gives 1 | 2 | 8 = 11,
    // shown as ';'.
    std::array<int, 16> bits{};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_clock() - m_start).count();
    bits[0] |= (m_authorized ? 1 : 0) | (m_flowing ? 2 : 0) | 8; // AU, FL, PW (power good)
    // With kKeypadPeriod 2, KY is clear for seconds 0–1, set for 2–3, clear for 4–5, and so on
    // since construction.
    bits[1] |= (seconds / kKeypadPeriod) % 2 ? 1 : 0; // KY
    bits[1] |= m_done ? 4 : 0; // TD
    std::string text;
    for (int b : bits)
        text += char('0' + b);
    return text;
}

std::string TerminalPart::answer(const TextCommand& c)
{
    const std::string code(c.key());
    // Only the length is checked: any text longer than three characters counts as having an
    // argument.
    const bool hasArgument = c.text().size() > 3;
    // "EQ" and "PT" are handled first because they are not in kReplies.
    if (code == "EQ")
        return c.Answer(Bitmap());
    if (code == "PT")
        return printTicket(c);
    for (const Reply& r : kReplies) {
        if (code != r.code)
            continue;
        // The argument check comes before the state checks, so a bare "ST" is rejected as invalid
        // even when nothing is authorized.
        if (r.needsArgument && !hasArgument)
            return TextCommand::Rejected(kInvalidCommand);
        if (code == "ST" && !m_authorized)
            return TextCommand::Rejected(kNoTransaction);
        // A transaction cannot end while flow is on, so "ET" or "CT" only succeeds after "SA",
        // "SP" or "EB".
        if ((code == "ET" || code == "CT") && m_flowing)
            return TextCommand::Rejected(kFlowActive);
        // State changes only after every check has passed, so a rejected command leaves the flags
        // as they were.
        control(code);
        if (code == "RR" || code == "GD")
            return c.Answer(now("%m/%d/%y %H:%M:%S"));
        if (code == "FL")
            return c.Answer(m_flowing ? "612.5" : "0.0");
        // "TN" without an argument returns the counter, which starts at 41. With an argument it
        // falls through to the echo.
        if (code == "TN" && !hasArgument)
            return c.Answer(std::to_string(m_transaction));
        // An empty table value means the reply is the echo alone.
        return *r.value ? c.Answer(r.value) : c.Echo();
    }
    // Reached only for a key with no table entry.
    return TextCommand::Rejected(kInvalidCommand);
}

void TerminalPart::control(const std::string& code)
{
    // "AU" clears TD, so TD stays set only from the end of one transaction to the next
    // authorization.
    if (code == "AU") {
        m_authorized = true;
        m_done = false;
    } else if (code == "ST") {
        m_flowing = true;
    } else if (code == "SA" || code == "SP" || code == "EB") {
        m_flowing = false;
    } else if (code == "ET" || code == "CT") {
        m_authorized = false;
        m_done = true;
        // The counter goes up once per ended transaction, from 41 to 42 on the first "ET" or "CT".
        ++m_transaction;
    }
}

std::string TerminalPart::printTicket(const TextCommand& c)
{
    // An argument is read with atoi from the fourth character on, and text that is not a number
    // gives 0. Without an argument the current counter is used, and %04d prints 41 as "0041".
    const int transaction = c.text().size() > 3 ? std::atoi(c.text().c_str() + 3) : m_transaction;
    char report[512];
    std::snprintf(report, sizeof report,
                  "TARNVALE III DELIVERY REPORT\r\n"
                  "Transaction %04d   Arm %d   %s\r\n"
                  "Product 1  DIESEL    Gross 1000.0  Net 998.7\r\n"
                  "End of report\r\n",
                  transaction, c.arm() + 1, now("%m/%d/%y %H:%M").c_str());
    // The report goes into the controller's queue, while the command itself is answered with the
    // echo.
    m_controller->QueuePrintout(report);
    return c.Echo();
}

} // namespace velquist::sim
