/*
 * Keeps one controller's program-code values and security levels, filled from the site defaults
 * and changed through Set, SetLevel or a JSON document. Values live in a map keyed by arm and
 * directory text, with arm -1 for directories shared by all arms. SlotOf turns a directory name
 * and arm into that key for every read and write. Levels are kept per directory type and code, so
 * all instances of a type share them. Values pass through ValueRules::Accept before they are kept,
 * and Set and SetLevel advance the revision while JSON loading does not.
 */
#include "ValueStore.h"

#include "Directories.h"
#include "SiteDefaults.h"
#include "SystemCodes.h"
#include "ValueRules.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>

namespace velquist::sim {

namespace {

// Arm of the slot for directories that are not per arm.
constexpr int kShared = -1;
// JSON keys for per-arm directories are this prefix and a 1-based arm, "arm 1" to "arm 6".
const char* const kArmKey = "arm ";

std::string CodeKey(int code)
{
    char text[8];
    // Three digits as in the JSON keys: code 1 becomes "001".
    std::snprintf(text, sizeof text, "%03d", code);
    return text;
}

std::optional<int> ParseNumber(std::string_view text)
{
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be a number: "01" gives 1, while "1a", "" and " 1" give none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

std::optional<int> TypeOfName(std::string_view name)
{
    // Linear search over the type names, used for the keys of the "levels" object.
    for (int type = 0; type < Directories::kTypes; ++type) {
        if (name == Directories::Name(type))
            return type;
    }
    return std::nullopt;
}

} // namespace

ValueStore::ValueStore(const std::vector<int>& addresses)
{
    const auto& dirs = Directories::Instance();
    for (int type = 0; type < Directories::kTypes; ++type) {
        for (const auto& d : dirs.Codes(type))
            m_levels[std::size_t(type)][d.code] = SiteDefaults::Level(type, d.code);
        // A shared type is filled once, under kShared, whatever the arm count.
        const int arms = Directories::PerArm(type) ? kArms : 1;
        for (int arm = 0; arm < arms; ++arm) {
            for (int instance = 0; instance < Directories::Instances(type); ++instance) {
                const DirectoryRef dir{type, instance};
                const auto raw = SiteDefaults::Values(dir, arm, addresses);
                // The slot is keyed by the instance's device-code text, and SlotOf keys by the
                // text a caller passes, so lookups need that same text.
                Codes& codes =
                    m_values[{Directories::PerArm(type) ? arm : kShared, Directories::DeviceCode(type, instance)}];
                for (const auto& d : dirs.Codes(type))
                    codes[d.code] = ValueRules::Accept(d, raw.at(d.code)).value_or(raw.at(d.code));
            }
        }
    }
}

std::optional<ValueStore::Slot> ValueStore::SlotOf(std::string_view directory, int arm, int* type) const
{
    auto dir = Directories::Parse(directory);
    if (!dir)
        return std::nullopt;
    if (type)
        *type = dir->type;
    // A shared directory ignores the arm, so any arm value, even an out-of-range one, reaches the
    // one shared slot.
    if (!Directories::PerArm(dir->type))
        return Slot{kShared, std::string(directory)};
    // Per-arm directories need a 0-based arm from 0 to kArms-1.
    if (arm < 0 || arm >= kArms)
        return std::nullopt;
    return Slot{arm, std::string(directory)};
}

std::optional<std::string> ValueStore::Get(std::string_view directory, int arm, int code) const
{
    auto slot = SlotOf(directory, arm);
    if (!slot)
        return std::nullopt;
    const Codes& codes = m_values.at(*slot);
    auto it = codes.find(code);
    if (it == codes.end())
        return std::nullopt;
    return it->second;
}

ValueStore::Result ValueStore::Set(std::string_view directory, int arm, int code, std::string_view value,
                                   std::string* stored)
{
    int type = 0;
    auto slot = SlotOf(directory, arm, &type);
    // The order fixes the result: an unknown directory or code is CodeNotUsed before a read-only
    // code gives NotAllowed, and only then is the value checked for range.
    const Definition* d = slot ? Directories::Instance().Find(type, code) : nullptr;
    if (!d)
        return Result::CodeNotUsed;
    if (d->IsReadOnly())
        return Result::NotAllowed;
    auto accepted = ValueRules::Accept(*d, value);
    if (!accepted)
        return Result::OutOfRange;
    // `stored` is written only on Ok, with the padded form: a width-5 integer code given "7"
    // stores "00007".
    if (stored)
        *stored = *accepted;
    m_values[*slot][code] = std::move(*accepted);
    ++m_revision;
    return Result::Ok;
}

std::optional<int> ValueStore::Level(std::string_view directory, int code) const
{
    auto dir = Directories::Parse(directory);
    if (!dir)
        return std::nullopt;
    const auto& levels = m_levels[std::size_t(dir->type)];
    auto it = levels.find(code);
    if (it == levels.end())
        return std::nullopt;
    return it->second;
}

ValueStore::Result ValueStore::SetLevel(std::string_view directory, int code, int level)
{
    auto dir = Directories::Parse(directory);
    if (!dir || !Directories::Instance().Find(dir->type, code))
        return Result::CodeNotUsed;
    // A System code with a fixed level refuses any change, checked before the range, so level 9 on
    // such a code gives NotAllowed.
    if (dir->type == Directories::System && SystemCodes::FixedLevel(code))
        return Result::NotAllowed;
    if (level < 1 || level > 5)
        return Result::OutOfRange;
    m_levels[std::size_t(dir->type)][code] = level;
    ++m_revision;
    return Result::Ok;
}

nlohmann::json ValueStore::ToJson() const
{
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [slot, codes] : m_values) {
        // Shared directories sit at the top level and per-arm ones under their 1-based arm: slot
        // (0, "AR") lands in values["arm 1"]["AR"].
        nlohmann::json& dir =
            slot.first == kShared ? values[slot.second] : values[kArmKey + std::to_string(slot.first + 1)][slot.second];
        dir = nlohmann::json::object();
        for (const auto& [code, value] : codes)
            dir[CodeKey(code)] = value;
    }
    nlohmann::json levels = nlohmann::json::object();
    for (int type = 0; type < Directories::kTypes; ++type) {
        nlohmann::json& dir = levels[Directories::Name(type)];
        dir = nlohmann::json::object();
        for (const auto& [code, level] : m_levels[std::size_t(type)])
            dir[CodeKey(code)] = level;
    }
    return {{"values", std::move(values)}, {"levels", std::move(levels)}};
}

bool ValueStore::FromJson(const nlohmann::json& document, std::string& error)
{
    if (!document.is_object()) {
        error = "a controller's entry must be an object";
        return false;
    }
    // Values load before levels, and either section may be missing. Entries taken before a failure
    // stay in the store.
    if (auto it = document.find("values"); it != document.end() && !ValuesFromJson(*it, kShared, error))
        return false;
    if (auto it = document.find("levels"); it != document.end() && !LevelsFromJson(*it, error))
        return false;
    return true;
}

bool ValueStore::ValuesFromJson(const nlohmann::json& values, int arm, std::string& error)
{
    if (!values.is_object()) {
        error = "\"values\" must be an object";
        return false;
    }
    for (const auto& [key, codes] : values.items()) {
        // The "arm N" keys are recognized only at the top level; inside an arm they are treated as
        // directory names and refused.
        if (arm == kShared && key.rfind(kArmKey, 0) == 0) {
            auto n = ParseNumber(std::string_view(key).substr(std::string_view(kArmKey).size()));
            // "arm 0", "arm 7" and "arm x" are refused.
            if (!n || *n < 1 || *n > kArms) {
                error = "unknown arm \"" + key + "\"";
                return false;
            }
            if (!ValuesFromJson(codes, *n - 1, error))
                return false;
            continue;
        }
        int type = 0;
        auto slot = SlotOf(key, arm, &type);
        // A per-arm directory at the top level gets no slot, because arm -1 is out of range. A
        // shared directory under an arm gets a shared slot and fails the second test.
        if (!slot || (slot->first == kShared) != (arm == kShared)) {
            error = "unknown directory \"" + key + "\"" + (arm == kShared ? "" : " under an arm");
            return false;
        }
        if (!codes.is_object()) {
            error = "directory \"" + key + "\" must be an object";
            return false;
        }
        for (const auto& [codeKey, value] : codes.items()) {
            auto code = ParseNumber(codeKey);
            const Definition* d = code ? Directories::Instance().Find(type, *code) : nullptr;
            // A JSON number such as 5 is refused even for a numeric code, because values must be
            // JSON strings.
            if (!d || !value.is_string()) {
                error = key + " " + codeKey + (d ? ": the value must be a text" : ": no such program code");
                return false;
            }
            // Unlike Set, this path does not test IsReadOnly, so read-only codes can be loaded
            // from the document.
            auto accepted = ValueRules::Accept(*d, value.get<std::string>());
            if (!accepted) {
                error = key + " " + codeKey + ": value \"" + value.get<std::string>() + "\" out of range";
                return false;
            }
            m_values[*slot][*code] = std::move(*accepted);
        }
    }
    return true;
}

bool ValueStore::LevelsFromJson(const nlohmann::json& levels, std::string& error)
{
    if (!levels.is_object()) {
        error = "\"levels\" must be an object";
        return false;
    }
    for (const auto& [name, codes] : levels.items()) {
        auto type = TypeOfName(name);
        if (!type || !codes.is_object()) {
            error = type ? "levels of \"" + name + "\" must be an object" : "unknown directory \"" + name + "\"";
            return false;
        }
        for (const auto& [codeKey, level] : codes.items()) {
            auto code = ParseNumber(codeKey);
            if (!code || !Directories::Instance().Find(*type, *code)) {
                error = "levels of " + name + " " + codeKey + ": no such program code";
                return false;
            }
            // The range is tested as long long before get<int>, so a value like 4294967297 is
            // refused rather than narrowed to an int first.
            if (!level.is_number_integer() || level.get<long long>() < 1 || level.get<long long>() > 5) {
                error = "levels of " + name + " " + codeKey + ": the level must be 1..5";
                return false;
            }
            m_levels[std::size_t(*type)][*code] = level.get<int>();
        }
    }
    return true;
}

} // namespace velquist::sim
