/*
 * Flattens a document into one HeldValue per non-empty value, walking every directory and section
 * and, for directories with instances per arm, every arm, then stable-sorts the list by Key() so
 * that listings and comparisons share one order.
 */
#include "views/HeldValues.h"

#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"

#include <algorithm>
#include <tuple>

namespace velquist {

namespace {

int chainPosition(int type)
{
    const auto& order = CDirectory::ChainOrder();
    // A type absent from ChainOrder gets the count of listed types, one past the last position.
    return int(std::find(order.begin(), order.end(), type) - order.begin());
}

void addSection(std::vector<HeldValue>& out, const CDirectory& dir, const CSubdirectory& section, int arm, int instance,
                int index, const std::string& place)
{
    for (const CParam* p : section.Records()) {
        if (p->Value(std::size_t(index)).empty())
            continue;
        HeldValue v;
        v.directoryType = dir.Type();
        v.chainPosition = chainPosition(dir.Type());
        v.arm = arm;
        v.instance = instance;
        v.sectionIndex = section.Index();
        v.valueIndex = index;
        v.code = p->code;
        v.place = place;
        // For per-instance sections the section is already named in place, so the section text
        // stays empty.
        v.section = dir.PerInstanceSections() ? std::string() : section.Name();
        v.name = p->name;
        // Option codes show their stored "n text"; numbers in the definition's format.
        v.value = p->HasOptions() ? p->Value(std::size_t(index)) : p->DisplayValue(std::size_t(index));
        v.level = p->securityLevel;
        out.push_back(std::move(v));
    }
}

} // namespace

std::vector<HeldValue> HeldValues::Of(const CTarn3Doc& doc)
{
    std::vector<HeldValue> out;
    for (const auto& dir : doc.Directories()) {
        const bool perArmInstances = dir->HasInstancesPerArm();
        const int arms = perArmInstances ? CTarn3Doc::kArms : 1;
        for (int a = 0; a < arms; ++a) {
            for (const CSubdirectory* section : dir->Sections()) {
                if (dir->PerInstanceSections()) {
                    // Per-instance sections: the section index serves as both instance and value
                    // index, with no arm.
                    addSection(out, *dir, *section, -1, section->Index(), section->Index(), section->Name());
                } else if (perArmInstances) {
                    // The value index comes from the directory per arm; arm 1 (0-based) gives
                    // place "Arm 2 " plus the display name.
                    addSection(out, *dir, *section, a, dir->InstanceIndex(), dir->ValueIndex(a),
                               "Arm " + std::to_string(a + 1) + " " + dir->DisplayName());
                } else if (dir->Type() == CDirectory::Arm) {
                    addSection(out, *dir, *section, dir->InstanceIndex(), 0, dir->InstanceIndex(), dir->DisplayName());
                } else {
                    addSection(out, *dir, *section, -1, dir->InstanceIndex(), dir->InstanceIndex(), dir->DisplayName());
                }
            }
        }
    }
    // Stable, so entries with equal keys keep the directory and section order of the walk.
    std::stable_sort(out.begin(), out.end(), [](const HeldValue& x, const HeldValue& y) { return x.Key() < y.Key(); });
    return out;
}

} // namespace velquist
