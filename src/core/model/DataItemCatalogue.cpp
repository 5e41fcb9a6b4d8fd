/*
 * Loads PARAM.DAT records into one list in file order and stores where each (group, type) run
 * starts, so that a packed 32-bit reference key can be resolved by stepping forward from its run's
 * start. From the top bits down, a key packs arm, type, group, ordinal and element. MakeKey builds
 * keys; FindDataItem and ArmOfKey take them apart. A static table gives each group's display name
 * and whether it repeats per arm. Every load clears the catalogue first, so a failed load leaves
 * it empty.
 */
#include "model/DataItemCatalogue.h"

#include "model/s_TV3_static_file_rec.h"
#include "platform/FileIo.h"

namespace velquist {

namespace {

// One row per group number: its display name and whether it repeats per arm.
struct Group {
    std::string_view name;
    bool perArm;
};

// The row order is the group number used in records and keys; the array's declared size ties the
// row count to kGroups.
constexpr std::array<Group, DataItemCatalogue::kGroups> kGroupTable = {{
    {"Pulse Input Configuration", false},
    {"Digital I/O Configuration", false},
    {"Digital I/O Configuration (cont.)", false},
    {"Analog I/O Configuration", false},
    {"System Configuration", false},
    {"Security Configuration", false},
    {"Prompt Configuration", false},
    {"Alarm Configuration", false},
    {"User Alarm Configuration", false},
    {"Communications Configuration", false},
    {"Injector Configuration", false},
    {"Load Arm Configuration", true},
    {"Meter Configuration", true},
    {"Product Configuration", true},
    {"Recipe Configuration", false},
    {"System Run Data", false},
    {"Transaction Data", true},
    {"Batch Data", true},
    {"Product Run Data", true},
    {"Product Run Data for Batch", true},
    {"Injector Data", false},
    {"Digital I/O Status", false},
    {"Analog I/O Values", false},
    {"Recipe Run Data", false},
    {"Meter Run Data", true},
    {"System Alarms", false},
    {"Load Arm Alarms", true},
    {"Meter Alarms", true},
    {"Product Alarm Status", true},
    {"Injector Alarms", false},
    {"System Commands", false},
    {"Digital Output Commands", false},
    {"User Data", false},
    {"Meter Commands", true},
    {"Recipe Alarms", false},
    {"Analog Output Commands", false},
    {"Arm Commands", true},
    {"Bay Configuration", true},
    {"Bay Run Data", true},
}};

} // namespace

void DataItemCatalogue::Clear()
{
    m_items.clear();
    // All run starts are reset, so no index points past the emptied list.
    for (auto& row : m_first)
        row.fill(std::nullopt);
}

bool DataItemCatalogue::LoadFromBytes(std::span<const std::uint8_t> file)
{
    Clear();
    const CParam* previous = nullptr;
    for (auto& record : s_TV3_static_file_rec::ReadAll(file)) {
        // A skipped record does not update previous. An out-of-range group or type would index
        // outside m_first.
        if (record->group >= kGroups || record->type >= kTypes)
            continue;
        // A run starts where the group or the type grows; the file lists runs in order.
        auto& first = m_first[record->group][record->type];
        // A record with the same group and a lower type than the previous one starts no run. A
        // later run of a pair already seen overwrites that pair's start.
        if (!previous || record->group > previous->group || record->type > previous->type)
            first = m_items.size();
        m_items.push_back(std::move(record));
        previous = m_items.back().get();
    }
    return !m_items.empty();
}

bool DataItemCatalogue::LoadFromFile(const std::filesystem::path& file)
{
    auto data = FileIo::ReadAll(file);
    if (!data) {
        // Cleared here as well, so a failed file load never keeps the old items.
        Clear();
        return false;
    }
    return LoadFromBytes(*data);
}

const CParam* DataItemCatalogue::FindDataItem(std::uint32_t key) const
{
    if (m_items.empty())
        return nullptr;
    // The arm (bits 28..31) and the element (bits 0..7) play no part in the look-up.
    const unsigned type = (key >> 24) & 0x0F;
    const unsigned group = (key >> 16) & 0xFF;
    const unsigned ordinal = (key >> 8) & 0xFF;
    if (group >= unsigned(kGroups) || type >= unsigned(kTypes))
        return nullptr;
    const auto& first = m_first[group][type];
    if (!first)
        return nullptr;
    std::size_t index = *first;
    // Example: a run start of 40 and ordinal 2 return item 42 if items 41 and 42 have the same
    // type; the group is not checked while stepping.
    for (unsigned step = 0; step < ordinal; ++step) {
        ++index;
        if (index >= m_items.size() || m_items[index]->type != type)
            return nullptr;
    }
    return m_items[index].get();
}

const CParam* DataItemCatalogue::FirstItemOfGroup(int group) const
{
    if (group < 0 || group >= kGroups)
        return nullptr;
    // Types are scanned upward, so the lowest type that has a run wins.
    for (const auto& first : m_first[std::size_t(group)])
        if (first)
            return m_items[*first].get();
    return nullptr;
}

int DataItemCatalogue::ArmOfKey(std::uint32_t key) const { return m_items.empty() ? 0 : int(key >> 28); }

std::uint32_t DataItemCatalogue::MakeKey(int arm, int type, int group, int ordinal, int element)
{
    // MakeKey(1, 2, 12, 3, 0) gives 0x120C0300. A value wider than its field is cut, so arm 17
    // becomes 1.
    return (std::uint32_t(arm & 0x0F) << 28) | (std::uint32_t(type & 0x0F) << 24) |
           (std::uint32_t(group & 0xFF) << 16) | (std::uint32_t(ordinal & 0xFF) << 8) | std::uint32_t(element & 0xFF);
}

std::string_view DataItemCatalogue::GroupName(int group)
{
    return (group >= 0 && group < kGroups) ? kGroupTable[std::size_t(group)].name : std::string_view();
}

std::string_view DataItemCatalogue::OffsetName(int group)
{
    // Groups without a case here, such as 4, get an empty label.
    switch (group) {
    case 0: return "PIO #";
    case 1:
    case 2:
    case 21:
    case 31: return "Digital I/O #";
    case 3:
    case 22: return "Analog I/O #";
    case 5: return "Lvl ";
    case 6:
    case 7:
    case 8:
    case 15:
    case 25:
    case 30:
    case 34: return "#";
    case 9: return "Com ";
    case 10:
    case 20:
    case 29: return "Injector #";
    case 11:
    case 16:
    case 26:
    case 36: return "Arm #";
    case 12:
    case 24:
    case 27:
    case 33: return "Meter #";
    case 13:
    case 18:
    case 28: return "Product #";
    case 14:
    case 23: return "Recipe #";
    case 17:
    case 19: return "Batch #";
    case 32: return "Register #";
    case 35: return "Analog I/O Pt#";
    case 37:
    case 38: return "Bay ";
    default: return {};
    }
}

bool DataItemCatalogue::GroupIsPerArm(int group)
{
    return group >= 0 && group < kGroups && kGroupTable[std::size_t(group)].perArm;
}

} // namespace velquist
