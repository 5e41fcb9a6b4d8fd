/*
 * Reads the wizard's answers from JSON text into a fresh CTV3PropertySheet. Read first caps the
 * size, then parses with a callback that refuses repeated keys and nesting beyond kMaxDepth.
 * readSheet then walks the top object with a Reader and hands each arm, meter, injector and pulse
 * output to its own reader through Reader::Objects. Every Reader shares one error string, and only
 * the first message is kept; once it is set, each later lookup finds nothing, so the remaining
 * reads do nothing. The caller's sheet is replaced only when no error was set.
 */
#include "wizard/WizardAnswersJson.h"

#include "text/Format.h"
#include "wizard/ArmTypeList.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/InjectorTypeList.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace velquist {

namespace {

using Json = nlohmann::json;
using Sheet = CTV3PropertySheet;

// The parse callback counts the top object as depth 0, so depths 0..5 hold the six levels named
// here. An object or array opened at depth 6, for example inside an injector's meters list, is
// refused.
constexpr int kMaxDepth = 6; // answers, arms, arm, meters/injectors, meter/injector, plumbing

// Compares byte by byte, ignoring ASCII case. Strings of different lengths never match, and the
// length check also keeps std::equal within b.
bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Walks one JSON object, taking the keys it knows and refusing what it does not.
class Reader {
public:
    // A value that is not an object sets the error at once. Every later lookup on this Reader then
    // finds nothing, and Finish returns without checking keys.
    Reader(const Json& object, std::string path, std::string& error)
        : m_object(object), m_path(std::move(path)), m_error(error)
    {
        if (!object.is_object())
            fail(m_path.empty() ? "the answers must be a JSON object" : "must be an object");
    }

    // The error string is shared, so this turns false for every Reader once any of them has
    // failed.
    bool Ok() const { return m_error.empty(); }

    // A key left out leaves `out` as it was, which keeps the wizard's initial answer.
    void Flag(const char* key, bool& out)
    {
        if (const Json* v = find(key)) {
            if (!v->is_boolean())
                return failKey(key, "must be true or false");
            out = v->get<bool>();
        }
    }
    // Accepts only whole numbers; a float such as 2.0 is refused.
    void Int(const char* key, int& out, int low, int high)
    {
        if (const Json* v = find(key)) {
            std::int64_t n = 0;
            // An unsigned value above `high` is clamped to high+1 before it is converted to int64.
            // A huge value such as 18446744073709551615 therefore still reaches the range check
            // and fails with "must be from low to high".
            if (v->is_number_unsigned())
                n = v->get<std::uint64_t>() > std::uint64_t(high) ? std::int64_t(high) + 1
                                                                  : std::int64_t(v->get<std::uint64_t>());
            else if (v->is_number_integer())
                n = v->get<std::int64_t>();
            else
                return failKey(key, Format("must be a whole number from %d to %d", low, high));
            if (n < low || n > high)
                return failKey(key, Format("must be from %d to %d", low, high));
            out = int(n);
        }
    }
    void Number(const char* key, double& out, double low, double high)
    {
        if (const Json* v = find(key)) {
            // Both integers and floats are accepted, as long as they lie within low..high.
            if (!v->is_number() || v->get<double>() < low || v->get<double>() > high)
                return failKey(key, Format("must be a number from %.10g to %.10g", low, high));
            out = v->get<double>();
        }
    }
    // One of `choices` (by text, regardless of case) into its index.
    void Choice(const char* key, int& out, const std::vector<std::string>& choices)
    {
        // A value that is not a string, or a string that matches no choice, falls through to a
        // message listing every choice, for example: must be one of "Digital", "Two Stage",
        // "Analog".
        if (const Json* v = find(key)) {
            if (v->is_string()) {
                const std::string& text = v->get_ref<const std::string&>();
                for (std::size_t i = 0; i < choices.size(); ++i) {
                    if (sameText(text, choices[i])) {
                        out = int(i);
                        return;
                    }
                }
            }
            std::string list;
            for (const std::string& c : choices)
                list += (list.empty() ? "\"" : ", \"") + c + "\"";
            failKey(key, "must be one of " + list);
        }
    }
    // An array of at most `most` objects, each read by `each`.
    void Objects(const char* key, std::size_t most,
                 const std::function<void(const Json&, const std::string&, std::size_t)>& each)
    {
        // A missing key is allowed. A list longer than `most` is refused as a whole before any
        // entry is read.
        const Json* v = find(key);
        if (!v)
            return;
        if (!v->is_array())
            return failKey(key, "must be a list");
        if (v->size() > most)
            return failKey(key, Format("may hold at most %d entries", int(most)));
        // Stops at the first failing entry. Each entry's path extends this Reader's path, for
        // example "arms[1]" at the top and then "arms[1].meters[0]".
        for (std::size_t i = 0; i < v->size() && Ok(); ++i)
            each((*v)[i], Format("%s%s[%d]", prefix().c_str(), key, int(i)), i);
    }
    // Marks the key as known, like every lookup, so Finish will not refuse it.
    const Json* Raw(const char* key) { return find(key); }
    void FailKey(const char* key, const std::string& problem) { failKey(key, problem); }
    std::string KeyPath(const char* key) const { return prefix() + key; }

    // Refuses the keys nobody asked for.
    void Finish()
    {
        // Runs only after every lookup, because keys become known only when they are looked up.
        // nlohmann's default object keeps its keys sorted, so the unknown key reported is the
        // first in that order.
        if (!Ok() || !m_object.is_object())
            return;
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            if (!m_known.count(it.key())) {
                failKey(it.key().c_str(), "is not a key of the wizard's answers");
                return;
            }
        }
    }

private:
    // The key is recorded as known before the checks, so a key that was asked for is never
    // refused, even after an error.
    const Json* find(const char* key)
    {
        m_known.insert(key);
        if (!Ok() || !m_object.is_object())
            return nullptr;
        const auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }
    std::string prefix() const { return m_path.empty() ? std::string() : m_path + "."; }
    // The first message wins, and later failures from any Reader are dropped.
    void fail(const std::string& text)
    {
        if (m_error.empty())
            m_error = m_path.empty() ? text : m_path + ": " + text;
    }
    void failKey(const std::string& key, const std::string& problem)
    {
        if (m_error.empty())
            m_error = prefix() + key + ": " + problem;
    }

    // Held by reference, so a Reader must not outlive the JSON it walks.
    const Json& m_object;
    std::string m_path;
    std::string& m_error;
    // The keys asked for so far; Finish refuses any key of the object that is not in this set.
    std::set<std::string> m_known;
};

// Index t holds the text of type t, so the index Choice returns is the arm type number.
std::vector<std::string> armTypeTexts()
{
    std::vector<std::string> texts;
    for (int t = 0; t < ArmTypeList::kCount; ++t)
        texts.push_back(ArmTypeList::Text(t));
    return texts;
}

// Index t holds the text of type t, so Choice's index is the injector type number.
std::vector<std::string> injectorTypeTexts()
{
    std::vector<std::string> texts;
    for (int t = 0; t < InjectorTypeList::kCount; ++t)
        texts.push_back(InjectorTypeList::Text(t));
    return texts;
}

// A transducer: the page's choices, or "Arm%dMtr%d" for sharing that meter's.
void transducer(Reader& r, const char* key, std::vector<std::string> choices, int& kind, int& source)
{
    const Json* v = r.Raw(key);
    if (!v)
        return;
    int arm = 0, meter = 0;
    char tail = 0;
    // sscanf returns 2 only when nothing follows the meter number. "Arm2Mtr3" gives 2, while
    // "Arm2Mtr3x" gives 3 and falls through to Choice, where it is refused.
    if (v->is_string() &&
        std::sscanf(v->get_ref<const std::string&>().c_str(), "Arm%dMtr%d%c", &arm, &meter, &tail) == 2) {
        if (arm < 1 || arm > Sheet::kArms || meter < 1 || meter > Sheet::kMeters)
            return r.FailKey(key, "names no meter (Arm1Mtr1 .. Arm6Mtr6)");
        // The shared kind is the index just after the page's own choices. For temperature, with
        // four choices, "Arm2Mtr3" gives kind 4 and source ShareSource(1, 2).
        kind = int(choices.size());
        source = Sheet::ShareSource(arm - 1, meter - 1);
        return;
    }
    // The appended text puts the sharing form into Choice's error message and keeps the choice
    // count equal to the shared index.
    choices.push_back("Arm1Mtr1 .. Arm6Mtr6 (shared)");
    r.Choice(key, kind, choices);
    // Any choice other than sharing clears the source.
    if (kind != int(choices.size()) - 1)
        source = 0;
}

// The Choice and transducer calls can come in any order. Finish must come last so that all four
// keys are already known.
void readMeter(const Json& j, const std::string& path, Sheet::Meter& m, std::string& error)
{
    Reader r(j, path, error);
    r.Choice("control_valve", m.valve, {"Digital", "Two Stage", "Analog"});
    transducer(r, "temperature", {"N/A", "4-20mA", "1-5V", "RTD"}, m.temperature, m.temperatureSource);
    transducer(r, "density", {"N/A", "4-20mA", "1-5V", "Freq."}, m.density, m.densitySource);
    transducer(r, "pressure", {"N/A", "4-20mA", "1-5V"}, m.pressure, m.pressureSource);
    r.Finish();
}

void readInjector(const Json& j, const std::string& path, Sheet::Injector& in, std::string& error)
{
    Reader r(j, path, error);
    r.Choice("type", in.type, injectorTypeTexts());
    r.Flag("pump_output", in.pumpOutput);
    // Setting plumbing to 0 first means an empty list clears all bits, which means downstream
    // injection.
    if (const Json* meters = r.Raw("meters")) {
        in.plumbing = 0;
        if (!meters->is_array())
            return r.FailKey("meters", "must be a list of meter numbers (1..6); empty for downstream injection");
        for (const Json& m : *meters) {
            if (!m.is_number_integer() || m.get<std::int64_t>() < 1 || m.get<std::int64_t>() > Sheet::kMeters)
                return r.FailKey("meters", "must be a list of meter numbers (1..6); empty for downstream injection");
            // Meter n sets bit n-1, so [1, 3] gives 0b101, which is 5. A repeated meter sets the
            // same bit again.
            in.plumbing |= 1 << (m.get<int>() - 1);
        }
    }
    r.Finish();
}

void readArm(const Json& j, const std::string& path, std::size_t a, Sheet& sheet, int& nextInjector, std::string& error)
{
    Sheet::Arm& arm = sheet.arms[a];
    Reader r(j, path, error);
    // The type is read first, because the block valve default and the meter count below both
    // depend on it.
    r.Choice("type", arm.type, armTypeTexts());
    r.Int("address", arm.address, 0, 99);
    // A sequential arm's block valve outputs start checked, as its detail page shows them.
    if (ArmTypeList::IsSequential(arm.type))
        arm.blockValveOutputs = 1;
    // Starts from the sheet's current value; the flag replaces it only when the key is present.
    bool blockValves = arm.blockValveOutputs > 0;
    r.Flag("product_pump_output", arm.productPump);
    if (r.Raw("block_valve_outputs")) {
        r.Flag("block_valve_outputs", blockValves);
        arm.blockValveOutputs = blockValves ? 1 : 0;
    }
    r.Flag("block_valve_feedback", arm.blockValveFeedback);
    r.Flag("transaction_reset_input", arm.transactionReset);
    r.Flag("ticket_tray_switch", arm.ticketTray);
    r.Flag("high_flow_switch", arm.highFlow);
    r.Flag("remote_start_input", arm.remoteStart);
    r.Flag("remote_stop_input", arm.remoteStop);
    r.Flag("permissive_input", arm.permissive);
    r.Flag("second_permissive_input", arm.permissive2);
    // Meters past the type's count are refused with a message such as "arms[0].meters[2]: a <type>
    // has 2 meter(s)".
    const auto meterCount = std::size_t(ArmTypeList::Meters(arm.type));
    r.Objects("meters", Sheet::kMeters, [&](const Json& m, const std::string& p, std::size_t i) {
        if (i >= meterCount)
            error = Format("%s: a %s has %d meter(s)", p.c_str(), ArmTypeList::Text(arm.type).c_str(), int(meterCount));
        else
            readMeter(m, p, arm.meters[i], error);
    });
    // Injectors fill the sheet's single array in order across all arms through the shared counter.
    // Two injectors on the first arm take slots 0 and 1, and the next arm's first injector takes
    // slot 2.
    r.Objects("injectors", Sheet::kInjectors, [&](const Json& in, const std::string& p, std::size_t) {
        if (nextInjector >= Sheet::kInjectors)
            error = Format("%s: the wizard has %d additive injectors in all", p.c_str(), Sheet::kInjectors);
        else
            readInjector(in, p, sheet.injectors[std::size_t(nextInjector++)], error);
    });
    // The arm's injector count is the length of its list. Raw finds nothing once an error is set.
    if (const Json* list = r.Raw("injectors"); list && list->is_array())
        arm.injectors = int(list->size());
    r.Finish();
}

void readPulseOutput(const Json& j, const std::string& path, Sheet::PulseOutput& out, std::string& error)
{
    Reader r(j, path, error);
    // Range 0..kArms.
    r.Int("source_arm", out.source, 0, Sheet::kArms);
    std::vector<std::string> pulses{"Arm Total Pulses"};
    for (int m = 1; m <= Sheet::kMeters; ++m)
        pulses.push_back(Format("Meter %d Pulses", m));
    // Index 0 is the arm total, and index m is meter m.
    r.Choice("pulses", out.selection, pulses);
    r.Number("pulses_per_unit", out.pulsesPerUnit, 0, 9999.999);
    r.Choice("volume", out.volumeType, {"IV", "GV", "GST", "GSV", "Mass"});
    r.Int("max_frequency", out.maxFrequency, 0, 3500);
    r.Finish();
}

void readSheet(const Json& j, Sheet& sheet, std::string& error)
{
    // The empty path makes the keys of the top object appear without a prefix in messages.
    Reader r(j, "", error);
    r.Int("port", sheet.port, 1, Sheet::kPorts);
    r.Flag("second_display", sheet.secondDisplay);
    r.Flag("extended_io_board", sheet.extendedBoard);
    r.Int("additive_boards", sheet.additiveBoards, 0, Sheet::kMaxAdditiveBoards);
    r.Flag("dual_pulse_transmitter", sheet.dualPulse);
    r.Flag("transmitter_security", sheet.transmitterSecurity);
    // Counts the injectors taken so far by all arms; readArm advances it.
    int nextInjector = 0;
    r.Objects("arms", Sheet::kArms, [&](const Json& arm, const std::string& p, std::size_t a) {
        readArm(arm, p, a, sheet, nextInjector, error);
    });
    r.Objects("pulse_outputs", Sheet::kPulseOutputs, [&](const Json& out, const std::string& p, std::size_t o) {
        readPulseOutput(out, p, sheet.pulseOutputs[o], error);
    });
    r.Flag("security_switch", sheet.securitySwitch);
    r.Flag("second_security_switch", sheet.securitySwitch2);
    r.Flag("remote_stop_all", sheet.remoteStopAll);
    // All three start false and are copied into the sheet, so a permissive left out ends up false
    // whatever the sheet held.
    bool permissive[3] = {};
    r.Flag("system_permissive_1", permissive[0]);
    r.Flag("system_permissive_2", permissive[1]);
    r.Flag("system_permissive_3", permissive[2]);
    for (std::size_t i = 0; i < 3; ++i)
        sheet.systemPermissive[i] = permissive[i];
    r.Int("general_purpose_inputs", sheet.generalInputs, 0, 99);
    r.Flag("alarm_output", sheet.alarm);
    r.Flag("second_alarm_output", sheet.alarm2);
    r.Int("general_purpose_outputs", sheet.generalOutputs, 0, 99);
    // The limit is the number of analog channels.
    r.Int("general_purpose_analog_outputs", sheet.generalAnalogOutputs, 0, Sheet::kAnalogChannels);
    r.Finish();
}

} // namespace

bool WizardAnswersJson::Read(std::string_view text, CTV3PropertySheet& sheet, std::string& error)
{
    error.clear();
    // The size is checked before parsing, so an oversized text is never parsed.
    if (text.size() > kMaxSize) {
        error = "not a file of answers (too large)";
        return false;
    }
    // Repeated keys and deep nesting are refused while parsing: a repeated key would
    // otherwise quietly win over the first.
    std::vector<std::set<std::string>> keys;
    std::string problem;
    const auto callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            // Returning false here makes the parser discard the value. Parsing goes on, and the
            // recorded problem is reported afterwards.
            if (depth >= kMaxDepth && problem.empty())
                problem = "the answers are nested deeper than the wizard's";
            if (event == Json::parse_event_t::object_start)
                keys.emplace_back();
            return problem.empty();
        case Json::parse_event_t::object_end:
            if (!keys.empty())
                keys.pop_back();
            return true;
        case Json::parse_event_t::key:
            // A key is checked only against the innermost open object, so the same key in two
            // sibling objects is allowed.
            if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second && problem.empty())
                problem = "the key \"" + parsed.get<std::string>() + "\" appears twice in one object";
            return true;
        default: return true;
        }
    };
    Json json;
    try {
        json = Json::parse(text.begin(), text.end(), callback);
    } catch (const Json::exception& e) {
        error = "not valid JSON: " + std::string(e.what());
        return false;
    }
    // A depth or duplicate-key problem is reported in preference to reading the parsed value.
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    // Reading starts from a default sheet, not the caller's, so keys left out take the wizard's
    // initial answers. The caller's sheet is assigned only when no error was set.
    CTV3PropertySheet read;
    readSheet(json, read, error);
    if (!error.empty())
        return false;
    sheet = read;
    return true;
}

} // namespace velquist
