#pragma once

#include "model/CParam.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velquist {

// The controller's run-time data items (totals, alarms, I/O states) that reports and
// equations refer to, loaded from PARAM.DAT. Items are kept in file order; a table of 39
// groups by 10 types gives the first item of each (group, type) run.
class DataItemCatalogue {
public:
    static constexpr int kGroups = 39;
    static constexpr int kTypes = 10;
    static constexpr const char* kFileName = "PARAM.DAT";

    // Replaces the content with the records of a PARAM.DAT image. Records whose group or
    // type does not fit the table are skipped. Returns false when no record was loaded.
    bool LoadFromBytes(std::span<const std::uint8_t> file);
    bool LoadFromFile(const std::filesystem::path& file);
    void Clear();

    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    const std::vector<std::unique_ptr<CParam>>& items() const { return m_items; }

    // The item a reference key names, or null: from the first item of the key's (group, type)
    // run, step forward `ordinal` items; stepping past the end or onto another type is null.
    const CParam* FindDataItem(std::uint32_t key) const;
    // The first item of a group, scanning types 0..9; null when the group has none.
    const CParam* FirstItemOfGroup(int group) const;
    // The arm index of a key (bits 28..31), or 0 while the catalogue is empty.
    int ArmOfKey(std::uint32_t key) const;

    static std::uint32_t MakeKey(int arm, int type, int group, int ordinal, int element);
    static std::string_view GroupName(int group);
    // "Digital I/O #", "Arm #", ...: what an element of a group's items counts; empty for a
    // group whose items have no elements to name.
    static std::string_view OffsetName(int group);
    // Whether items of the group exist once per arm.
    static bool GroupIsPerArm(int group);

private:
    std::vector<std::unique_ptr<CParam>> m_items;
    // Index into m_items of the first item of each run.
    std::array<std::array<std::optional<std::size_t>, kTypes>, kGroups> m_first{};
};

} // namespace velquist
