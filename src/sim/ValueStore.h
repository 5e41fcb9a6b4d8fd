#pragma once

#include "Directories.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velquist::sim {

// One controller's program-code values and security levels. Values are held as text per
// directory ("CF", "M3", "07", ...) and code; arm, meter and product values are held once
// per arm. A security level belongs to a code of a kind of directory (all meters share
// the level of a meter code).
class ValueStore {
public:
    enum class Result { Ok, CodeNotUsed, OutOfRange, NotAllowed };
    static constexpr int kArms = 6;

    // The site's defaults, with the controller's arm addresses in the System directory.
    explicit ValueStore(const std::vector<int>& addresses);

    // `arm` (0-based) picks the value of per-arm directories and is ignored by the others.
    std::optional<std::string> Get(std::string_view directory, int arm, int code) const;
    // Programs a value; on Ok `stored` (when given) receives the value as kept.
    Result Set(std::string_view directory, int arm, int code, std::string_view value, std::string* stored = nullptr);

    std::optional<int> Level(std::string_view directory, int code) const;
    Result SetLevel(std::string_view directory, int code, int level);

    // Grows with every change, for whoever saves the store.
    std::uint64_t revision() const { return m_revision; }

    // {"values": {"CF": {"001": "2"}, ..., "arm 1": {"AR": {...}, "M1": {...}}, ...},
    //  "levels": {"Config": {"001": 5}, ...}}
    nlohmann::json ToJson() const;
    // Takes the values and levels the document names over the current ones; false with
    // `error` set when it is malformed or names a code, value or level the controller
    // refuses (the store may then be partly changed).
    bool FromJson(const nlohmann::json& document, std::string& error);

private:
    // (arm, directory): arm is -1 for directories shared by all arms.
    using Slot = std::pair<int, std::string>;
    using Codes = std::map<int, std::string>;

    std::optional<Slot> SlotOf(std::string_view directory, int arm, int* type = nullptr) const;
    bool ValuesFromJson(const nlohmann::json& values, int arm, std::string& error);
    bool LevelsFromJson(const nlohmann::json& levels, std::string& error);

    std::map<Slot, Codes> m_values;
    std::array<std::map<int, int>, Directories::kTypes> m_levels; // by directory type, then code
    std::uint64_t m_revision = 0;
};

} // namespace velquist::sim
