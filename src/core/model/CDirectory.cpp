/*
 * Builds each directory type's sections from a fixed shape table, places the definition records of
 * a .SD3 file into those sections by code, and answers look-ups, value indexes and names for one
 * directory instance. A shape gives the section count, the instance count, whether the chain
 * starts at section 0 and whether values repeat per arm, and the name tables decide which sections
 * exist. The first directory of a type holds the records in a shared vector. MakeCopy makes the
 * later instances, which point at that same vector and take the section lists as they stand, so a
 * copy made before LoadDefinitions has empty sections. LoadDefinitions and SectionForCode apply
 * the same hundred-code rule, so a look-up finds the section that loading put a record in.
 */
#include "model/CDirectory.h"

#include "model/CParam.h"
#include "model/s_TV3_static_file_rec.h"
#include "platform/FileIo.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace velquist {

namespace {

// Config's section names by index. An empty name makes a section absent from the chain, so
// Config's chain is sections 0, 1, 2, 3, 5 and 9.
constexpr std::array<const char*, 11> kConfigSectionNames = {"000-Load Arm Layout",
                                                             "100-Pulse Inputs",
                                                             "200-Pulse Outputs",
                                                             "300-Digital Inputs",
                                                             "",
                                                             "500-Digital Outputs",
                                                             "",
                                                             "",
                                                             "",
                                                             "900-Analog I/O",
                                                             ""};

// Names for every other non-recipe type. System's 11 sections leave 9 and 10 unnamed, and the
// 9-section types end at the 800 section.
constexpr std::array<const char*, 11> kSectionNames = {"000-Configuration",
                                                       "100-General Purpose",
                                                       "200-Flow Control",
                                                       "300-Volume Accuracy",
                                                       "400-Temperature/Density",
                                                       "500-Pressure",
                                                       "600-Alarms",
                                                       "700-Communications",
                                                       "800-Additives",
                                                       "",
                                                       ""};

// One row per Type in enum order, because ShapeOf indexes this array by the type value. Recipe's
// single section with 50 instances makes buildSections create one section per recipe.
const std::array<CDirectory::Shape, 8> kShapes = {{
    {CDirectory::Config, "Config", 10, 1, true, false},
    {CDirectory::System, "System", 11, 1, false, false},
    {CDirectory::Arm, "Arm", 9, 1, false, true},
    {CDirectory::Meter, "Meter", 9, 6, false, true},
    {CDirectory::Product, "Product", 9, 6, false, true},
    {CDirectory::Recipe, "Recipe", 1, 50, true, false},
    {CDirectory::BayA, "Bay A", 9, 1, false, false},
    {CDirectory::BayB, "Bay B", 9, 1, false, false},
}};

} // namespace

// at() throws std::out_of_range for a type outside 0..7.
const CDirectory::Shape& CDirectory::ShapeOf(int type) { return kShapes.at(std::size_t(type)); }

const std::vector<int>& CDirectory::ChainOrder()
{
    // Differs from the enum order only in placing Recipe after the two bays.
    static const std::vector<int> order = {Config, System, Arm, Meter, Product, BayA, BayB, Recipe};
    return order;
}

// An instance count below 1 is raised to 1, so ValueCount is at least 1. Each directory starts
// with its own empty records vector, which MakeCopy replaces in copies.
CDirectory::CDirectory(int type, std::string name, int sectionCount, int instanceCount, bool startsAtSectionZero,
                       bool perArm)
    : CDirBase(kDirectoryKind), m_type(type), m_name(std::move(name)), m_startsAtSectionZero(startsAtSectionZero),
      m_instanceCount(std::max(instanceCount, 1)), m_perArm(perArm),
      m_records(std::make_shared<std::vector<std::unique_ptr<CParam>>>())
{
    buildSections(sectionCount);
}

CDirectory::CDirectory(const Shape& s)
    : CDirectory(s.type, s.name, s.sections, s.instances, s.startsAtSectionZero, s.perArm)
{
}

void CDirectory::buildSections(int sectionCount)
{
    m_sections.clear();
    // The per-instance layout needs fewer than 2 sections and more than 1 instance: Recipe (1
    // section, 50 instances) qualifies, Meter (9, 6) does not.
    if (sectionCount < 2 && m_instanceCount > 1) {
        // One section per instance (Recipe 01 .. Recipe 50), all sharing one record chain.
        m_perInstanceSections = true;
        for (int i = 0; i < m_instanceCount; ++i) {
            char name[80];
            // "%2.2d" pads to two digits, so i = 4 gives "Recipe 05".
            std::snprintf(name, sizeof name, "%s %2.2d", m_name.c_str(), i + 1);
            m_sections.push_back(std::make_unique<CSubdirectory>(this, i, name));
        }
        return;
    }
    // An index past the end of the name table gets an empty name, so that section is absent.
    const auto& names = m_type == Config ? kConfigSectionNames : kSectionNames;
    for (int i = 0; i < sectionCount; ++i)
        m_sections.push_back(
            std::make_unique<CSubdirectory>(this, i, i < int(names.size()) ? names[std::size_t(i)] : ""));
}

std::unique_ptr<CDirectory> CDirectory::MakeCopy() const
{
    // A per-instance directory is rebuilt from one section so that buildSections again makes one
    // section per instance; the others keep their section count, so the section indexes of both
    // directories match.
    const int sectionCount = m_perInstanceSections ? 1 : int(m_sections.size());
    auto copy =
        std::make_unique<CDirectory>(m_type, m_name, sectionCount, m_instanceCount, m_startsAtSectionZero, m_perArm);
    // Copying Arm 1 (index 0) gives index 1, which DisplayName shows as "Arm 2".
    copy->m_instanceIndex = m_instanceIndex + 1;
    copy->m_loaded = m_loaded;
    copy->m_recordCount = m_recordCount;
    // The copy points at the same vector object and is marked as not owning it.
    copy->m_records = m_records;
    copy->m_ownsRecords = false;
    // The sections hold raw pointers into the shared records; the lists are copied as they are
    // now.
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        copy->m_sections[i]->m_records = m_sections[i]->m_records;
        copy->m_sections[i]->m_recordCount = m_sections[i]->m_recordCount;
    }
    return copy;
}

std::vector<CSubdirectory*> CDirectory::Sections() const
{
    std::vector<CSubdirectory*> chain;
    // Section 0 is skipped when the shape says so, for example System's "000-Configuration".
    for (std::size_t i = m_startsAtSectionZero ? 0 : 1; i < m_sections.size(); ++i)
        if (m_sections[i]->Exists())
            chain.push_back(m_sections[i].get());
    return chain;
}

CSubdirectory* CDirectory::Section(int index) const
{
    return (index >= 0 && index < int(m_sections.size())) ? m_sections[std::size_t(index)].get() : nullptr;
}

bool CDirectory::LoadDefinitions(std::span<const std::uint8_t> file)
{
    auto records = s_TV3_static_file_rec::ReadAll(file);
    // Both early returns come before anything is cleared, so a file without records keeps the
    // earlier definitions.
    if (records.empty())
        return false;
    const std::vector<CSubdirectory*> chain = Sections();
    if (chain.empty())
        return false;

    // Every section, existing or not, is emptied, and so is the shared vector that the copies also
    // point at.
    for (auto& s : m_sections) {
        s->m_records.clear();
        s->m_recordCount = 0;
    }
    m_records->clear();
    std::size_t current = 0;
    for (auto& record : records) {
        // The value count is 36 for Meter (6 instances x 6 arms), 6 for Arm, 50 for Recipe and 1
        // for Config.
        record->ResizeValues(std::size_t(ValueCount()));
        // Move on while the next section starts below the code: section k takes the codes
        // k*100+1 .. (k+1)*100, so a multiple of 100 stays in the lower section. Codes never
        // move a section back, so the System codes below 100, listed last in its file, land
        // in its last section.
        if (!m_perInstanceSections)
            while (current + 1 < chain.size() && chain[current + 1]->Index() * 100 < record->code)
                ++current;
        // Codes of an absent section go to the existing section before it. In Config, code 450
        // stays in section 3 because 500 < 450 fails, and code 501 moves on to section 5.
        chain[current]->m_records.push_back(record.get());
        // The raw pointer is taken before the move. Moving the unique_ptr does not move the
        // object, so the section's pointer stays valid.
        m_records->push_back(std::move(record));
    }
    for (CSubdirectory* s : chain)
        s->m_recordCount = int(s->m_records.size());
    m_recordCount = int(m_records->size());
    // Placement was skipped, so all records sit in the first section. Every instance section gets
    // that same list, and the total counts each instance: 50 sections x 20 records gives 1000.
    if (m_perInstanceSections) {
        const auto& shared = m_sections.front()->m_records;
        for (auto& s : m_sections) {
            s->m_records = shared;
            s->m_recordCount = int(shared.size());
        }
        m_recordCount = int(m_sections.size()) * int(shared.size());
    }
    m_loaded = true;
    return true;
}

bool CDirectory::LoadDefinitionsFile(const std::filesystem::path& file)
{
    // An unreadable file returns false before LoadDefinitions runs, so the directory is left
    // unchanged.
    auto data = FileIo::ReadAll(file);
    return data && LoadDefinitions(*data);
}

std::filesystem::path CDirectory::DefinitionFile(const std::filesystem::path& dir, const std::string& name)
{
    // The stem is the directory name as given, so "Bay A" gives "Bay A.SD3".
    return dir / (name + ".SD3");
}

CSubdirectory* CDirectory::SectionForCode(int code) const
{
    if (m_sections.empty())
        return nullptr;
    // Every recipe section holds the same list, so the first one serves every code.
    if (m_perInstanceSections)
        return m_sections.front().get();
    const std::vector<CSubdirectory*> chain = Sections();
    if (chain.empty())
        return nullptr;
    // The System file lists its codes below 100 after the 800 codes, so they sit in its last
    // section.
    if (m_type == System && code < 100)
        return Section(8) && Section(8)->Exists() ? Section(8) : chain.back();
    // Placement keeps a multiple of 100 in the lower section (100 with 1..99), so the
    // look-up counts from code - 1; a code below the chain's first section belongs to it.
    int index = code > 0 ? (code - 1) / 100 : 0;
    // Codes past the last section are clamped: on Arm, code 950 gives 9, which becomes 8.
    index = std::min(index, int(m_sections.size()) - 1);
    // The index steps down past absent sections and past sections before the chain's start. In
    // Config, 450 goes from the absent section 4 to section 3. On Arm, code 50 drops below section
    // 1 to -1 and gets chain.front(), where placement put it.
    while (index >= 0 && !(m_sections[std::size_t(index)]->Exists() && index >= chain.front()->Index()))
        --index;
    return index >= 0 ? m_sections[std::size_t(index)].get() : chain.front();
}

CParam* CDirectory::FindParam(int code) const
{
    CSubdirectory* section = SectionForCode(code);
    // The search inside the section is linear.
    return section ? section->FindCode(code) : nullptr;
}

std::vector<CParam*> CDirectory::Records() const
{
    std::vector<CParam*> all;
    // File order of the shared vector, so per-instance records appear once.
    for (const auto& r : *m_records)
        all.push_back(r.get());
    return all;
}

bool CDirectory::UsedByArm(int arm) const
{
    // Of the arm directories, only the copy whose instance index equals the arm is used.
    if (m_type == Arm)
        return m_instanceIndex == arm;
    // Arm 0 visits every other directory; the later arms visit only the per-arm ones, meters and
    // products.
    return arm == 0 || m_perArm;
}

int CDirectory::ValueIndex(int arm) const
{
    if (m_type == Arm)
        return arm;
    // Meter 3 (index 2) on arm 2 (index 1) reads value 2 + 1 x 6 = 8 of its 36.
    if (m_perArm)
        return m_instanceIndex + arm * m_instanceCount;
    // Config, System, the bays and Recipe use their own instance index, which is 0 unless the
    // directory is a copy.
    return m_instanceIndex;
}

std::string CDirectory::DeviceCode(int instance) const
{
    // The default of -1 selects this directory's own index, and n is 1-based.
    const int n = (instance < 0 ? m_instanceIndex : instance) + 1;
    switch (m_type) {
    case Config: return "CF";
    case System: return "SY";
    case Arm: return "AR";
    case Meter: return "M" + std::to_string(n);
    case Product: return "P" + std::to_string(n);
    // n = 5 gives "05" and n = 50 gives "50".
    case Recipe: return (n < 10 ? "0" : "") + std::to_string(n); // two digits, 01..50
    case BayA: return "BA";
    case BayB: return "BB";
    default: return "";
    }
}

std::string CDirectory::DisplayName(int instance) const
{
    // Only the arm directory numbers its single instance: there is one per arm.
    if (m_type != Arm && (m_instanceCount == 1 || m_perInstanceSections))
        return m_name;
    // Meter at index 2 gives "Meter 3"; the first arm is "Arm 1" even though there is one per arm.
    return m_name + " " + std::to_string((instance < 0 ? m_instanceIndex : instance) + 1);
}

} // namespace velquist
