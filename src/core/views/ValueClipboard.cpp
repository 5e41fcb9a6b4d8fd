/*
 * Turns the values of a directory or section into a stream of ValueRecords and applies such a
 * stream back onto a tree item. Copy walks sections through writeDirectory and writeSection and
 * skips empty values. For an arm directory it appends every meter and product directory of the
 * document, read at the same arm. Apply refuses a stream whose first record has another directory
 * type. It then maps each record's in-arm instance to a value index and sets the value there, and
 * the level at index 0.
 */
#include "views/ValueClipboard.h"

#include "bytes/ByteWriter.h"
#include "document/CTarn3Doc.h"
#include "document/ValueRecord.h"
#include "model/CDirectory.h"
#include "model/CParam.h"

#include <algorithm>

namespace velquist {

namespace {

// The instance a record carries: its place inside the arm.
int instanceInArm(const CDirectory& dir, const CSubdirectory* section)
{
    // Per-instance-section directories carry the section's index as the instance; others carry the
    // directory's InstanceIndex only when they have instances per arm.
    if (dir.PerInstanceSections())
        return section ? section->Index() : 0;
    return dir.HasInstancesPerArm() ? dir.InstanceIndex() : 0;
}

void writeSection(ByteWriter& out, const CDirectory& dir, const CSubdirectory& section, int index)
{
    for (const CParam* p : section.Records()) {
        const std::string& value = p->Value(std::size_t(index));
        if (!value.empty())
            ValueRecord{dir.Type(), instanceInArm(dir, &section), p->code, value, std::int16_t(p->securityLevel)}.Write(
                out);
    }
}

void writeDirectory(ByteWriter& out, const CDirectory& dir, int arm)
{
    for (const CSubdirectory* s : dir.Sections()) {
        // Recipes read each section at its own index, while other directories read every section
        // at the arm's value index.
        const int index = dir.PerInstanceSections() ? s->Index() : dir.ValueIndex(arm);
        writeSection(out, dir, *s, index);
    }
}

} // namespace

int ValueClipboard::ValueIndex(const Item& item)
{
    // A whole per-instance-section directory with no section maps to index 0.
    if (item.directory->PerInstanceSections())
        return item.section ? item.section->Index() : 0;
    return item.directory->ValueIndex(item.arm);
}

bool ValueClipboard::CanCopy(const Item& selection)
{
    // Only a missing directory, or a per-instance-section directory with no section chosen, is
    // refused.
    return selection.directory && !(selection.directory->PerInstanceSections() && !selection.section);
}

std::vector<std::uint8_t> ValueClipboard::Copy(const CTarn3Doc& doc, const Item& source)
{
    ByteWriter out;
    if (!source.directory)
        return {};
    if (source.section) {
        writeSection(out, *source.directory, *source.section, ValueIndex(source));
        return out.take();
    }
    writeDirectory(out, *source.directory, source.arm);
    // An arm's copy appends all meter directories and then all product directories, so its stream
    // holds records of three directory types.
    if (source.directory->Type() == CDirectory::Arm) {
        for (int type : {int(CDirectory::Meter), int(CDirectory::Product)})
            for (const auto& d : doc.Directories())
                if (d->Type() == type)
                    writeDirectory(out, *d, source.arm);
    }
    return out.take();
}

bool ValueClipboard::CanPaste(const Item& source, const Item& target)
{
    if (!source.directory || !target.directory)
        return false;
    // Both items must be sections, or both must be whole directories.
    if ((source.section == nullptr) != (target.section == nullptr))
        return false;
    if (source.directory->Type() != target.directory->Type())
        return false;
    // Outside per-instance-section directories, a section pastes only onto the section with the
    // same index; a recipe pastes onto any recipe.
    if (source.section && !source.directory->PerInstanceSections())
        return source.section->Index() == target.section->Index();
    return true;
}

ValueClipboard::Result ValueClipboard::Apply(CTarn3Doc& doc, const Item& target, std::span<const std::uint8_t> data)
{
    const std::vector<ValueRecord> records = ValueRecord::ReadAll(data);
    if (!target.directory || records.empty())
        return Result::Nothing;
    // Only the first record's type is compared with the target. Later records of other types, such
    // as an arm copy's meters and products, are placed one by one below.
    if (records.front().directoryType != target.directory->Type())
        return Result::Refused;

    const int targetIndex = ValueIndex(target);
    const bool wholeRecipes = target.directory->PerInstanceSections() && !target.section;
    const bool armTarget = target.directory->Type() == CDirectory::Arm && !target.section;
    for (const ValueRecord& r : records) {
        // On the clipboard the index field is the instance inside its arm.
        const int instance = r.index;
        // Each record goes to the first directory of its own type, which for meters and products
        // is not the target directory.
        CDirectory* dir = doc.FirstDirectory(r.directoryType);
        if (!dir)
            continue;
        // By default every record lands on the target's own value index.
        int index = targetIndex;
        const bool byInstance =
            wholeRecipes ||
            (armTarget && (r.directoryType == CDirectory::Meter || r.directoryType == CDirectory::Product));
        // The instance comes from outside: one this document does not have would land on
        // another arm's value (or overflow the index).
        if (byInstance && (instance < 0 || instance >= dir->InstanceCount()))
            continue;
        // Whole recipes take the instance as the recipe index. Meters and products of an arm
        // target go to that arm's block: arm 1 with 4 instances per arm and instance 2 gives 1 * 4
        // + 2 = 6.
        if (wholeRecipes)
            index = instance;
        else if (byInstance)
            index = target.arm * dir->InstanceCount() + instance;
        CParam* p = dir->FindParam(r.code);
        if (!p || index < 0)
            continue;
        p->SetValue(std::size_t(index), r.text);
        // The level belongs to the code, so only a value written at index 0 carries it over.
        if (index == 0)
            p->securityLevel = r.SecurityLevel();
    }
    // Views refresh and the document is marked modified even when every record was skipped.
    doc.UpdateAllViews();
    doc.SetModifiedFlag();
    return Result::Applied;
}

} // namespace velquist
