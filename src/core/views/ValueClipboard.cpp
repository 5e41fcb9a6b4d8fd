#include "views/ValueClipboard.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"

#include <algorithm>

namespace velquist {

namespace {

constexpr std::size_t kValueSize = 40;

bool perArmInstance(const CDirectory& dir) { return dir.PerArm() && dir.Type() != CDirectory::Arm; }

// The instance a record carries: its place inside the arm.
int instanceInArm(const CDirectory& dir, const CSubdirectory* section)
{
    if (dir.PerInstanceSections())
        return section ? section->Index() : 0;
    return perArmInstance(dir) ? dir.InstanceIndex() : 0;
}

void writeSection(ByteWriter& out, const CDirectory& dir, const CSubdirectory& section, int index)
{
    for (const CParam* p : section.Records()) {
        const std::string& value = p->Value(std::size_t(index));
        if (value.empty())
            continue;
        out.u32le(std::uint32_t(dir.Type()));
        out.u32le(std::uint32_t(instanceInArm(dir, &section)));
        out.u32le(p->code);
        out.text(std::string_view(value).substr(0, kValueSize - 1), kValueSize);
        out.i16le(std::int16_t(p->securityLevel));
    }
}

void writeDirectory(ByteWriter& out, const CDirectory& dir, int arm)
{
    for (const CSubdirectory* s : dir.Sections()) {
        const int index = dir.PerInstanceSections() ? s->Index() : dir.ValueIndex(arm);
        writeSection(out, dir, *s, index);
    }
}

} // namespace

int ValueClipboard::ValueIndex(const Item& item)
{
    if (item.directory->PerInstanceSections())
        return item.section ? item.section->Index() : 0;
    return item.directory->ValueIndex(item.arm);
}

bool ValueClipboard::CanCopy(const Item& selection)
{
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
    if ((source.section == nullptr) != (target.section == nullptr))
        return false;
    if (source.directory->Type() != target.directory->Type())
        return false;
    if (source.section && !source.directory->PerInstanceSections())
        return source.section->Index() == target.section->Index();
    return true;
}

ValueClipboard::Result ValueClipboard::Apply(CTarn3Doc& doc, const Item& target, std::span<const std::uint8_t> data)
{
    if (!target.directory || data.size() < kRecordSize)
        return Result::Nothing;
    ByteReader in(data);
    std::uint32_t firstType = 0;
    in.u32le(firstType);
    if (int(firstType) != target.directory->Type())
        return Result::Refused;

    const int targetIndex = ValueIndex(target);
    const bool wholeRecipes = target.directory->PerInstanceSections() && !target.section;
    const bool armTarget = target.directory->Type() == CDirectory::Arm && !target.section;
    ByteReader records(data);
    while (records.remaining() >= kRecordSize) {
        std::uint32_t type = 0, instance = 0, code = 0;
        std::string value;
        std::int16_t level = -1;
        records.u32le(type);
        records.u32le(instance);
        records.u32le(code);
        records.text(kValueSize, value);
        records.i16le(level);
        CDirectory* dir = doc.FirstDirectory(int(type));
        if (!dir)
            continue;
        int index = targetIndex;
        if (wholeRecipes)
            index = int(instance);
        else if (armTarget && (type == CDirectory::Meter || type == CDirectory::Product))
            index = target.arm * dir->InstanceCount() + int(instance);
        CParam* p = dir->FindParam(int(code));
        if (!p || index < 0)
            continue;
        p->SetValue(std::size_t(index), value);
        if (index == 0)
            p->securityLevel = (level >= 0 && level <= 4) ? level : -1;
    }
    doc.UpdateAllViews();
    doc.SetModifiedFlag();
    return Result::Applied;
}

} // namespace velquist
