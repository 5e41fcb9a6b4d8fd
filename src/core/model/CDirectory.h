#pragma once

#include "model/CDirBase.h"
#include "model/CSubdirectory.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velquist {

class CParam;

// One directory of program codes (Config, System, an arm, a meter, a product, the bays, the
// recipes), divided into sections of a hundred codes, with the definitions loaded from its
// .SD3 file. The arm, meter and product directories after the first are copies that share
// the first one's records; each record holds the values of every arm and instance.
class CDirectory : public CDirBase {
public:
    enum Type { Config = 0, System = 1, Arm = 2, Meter = 3, Product = 4, Recipe = 5, BayA = 6, BayB = 7 };

    // The fixed shape of each directory type.
    struct Shape {
        int type;
        const char* name; // also the definition file's stem
        int sections;
        int instances;
        bool startsAtSectionZero;
        bool perArm;
    };
    static const Shape& ShapeOf(int type);
    // The directory types in the order of a document's chain (Recipe last).
    static const std::vector<int>& ChainOrder();

    CDirectory(int type, std::string name, int sectionCount, int instanceCount, bool startsAtSectionZero, bool perArm);
    explicit CDirectory(const Shape& shape);
    CDirectory(const CDirectory&) = delete;
    CDirectory& operator=(const CDirectory&) = delete;

    // The next instance of this directory (Arm 2 after Arm 1 ...): same sections, the same
    // records, instance index one higher.
    std::unique_ptr<CDirectory> MakeCopy() const;

    // Places the records of a definition file into the sections; false (and not loaded) when
    // the file holds no complete record.
    bool LoadDefinitions(std::span<const std::uint8_t> file);
    bool LoadDefinitionsFile(const std::filesystem::path& file);
    static std::filesystem::path DefinitionFile(const std::filesystem::path& dir, const std::string& name);

    int Type() const { return m_type; }
    const std::string& Name() const { return m_name; }
    bool IsLoaded() const { return m_loaded; }
    bool IsCopy() const { return !m_ownsRecords; }
    int InstanceCount() const { return m_instanceCount; }
    int InstanceIndex() const { return m_instanceIndex; }
    bool PerArm() const { return m_perArm; }
    bool PerInstanceSections() const { return m_perInstanceSections; }
    bool StartsAtSectionZero() const { return m_startsAtSectionZero; }
    int RecordCount() const { return m_recordCount; }
    // Meters and products: per arm, and several of them in each arm, so their texts name the arm.
    bool HasInstancesPerArm() const { return m_perArm && m_type != Arm; }
    // Whether a whole-document walk visits this directory for an arm (0-based): arm 1 visits
    // every directory but the other arms' own, the others only their arm, meters and products.
    bool UsedByArm(int arm) const;
    // Values per record: instances x 6 for per-arm directories, instances otherwise.
    int ValueCount() const { return m_instanceCount * (m_perArm ? 6 : 1); }
    // The value index of an arm (0-based) in this directory: the arm for the arm directory,
    // instance + arm x instances for the other per-arm ones, the instance otherwise.
    int ValueIndex(int arm) const;

    // All sections by index, existing or not.
    const std::vector<std::unique_ptr<CSubdirectory>>& AllSections() const { return m_sections; }
    // The section chain: existing sections from section 0 or 1 as the directory says.
    std::vector<CSubdirectory*> Sections() const;
    CSubdirectory* Section(int index) const;
    // The section that holds a code (see the .cpp for the rule).
    CSubdirectory* SectionForCode(int code) const;
    CParam* FindParam(int code) const;
    // Every record of the directory in section order (per-instance sections once).
    std::vector<CParam*> Records() const;

    // "CF", "SY", "AR", "M1".."M6", "P1".."P6", "01".."50", "BA", "BB"; instance -1 is this
    // directory's own.
    std::string DeviceCode(int instance = -1) const;
    // "Config", "Arm 2", "Meter 3", "Recipe" ...; instance -1 is this directory's own.
    std::string DisplayName(int instance = -1) const;

private:
    void buildSections(int sectionCount);

    int m_type;
    std::string m_name;
    bool m_loaded = false;
    bool m_startsAtSectionZero;
    int m_instanceCount;
    int m_instanceIndex = 0;
    bool m_perArm;
    bool m_perInstanceSections = false;
    int m_recordCount = 0;
    std::vector<std::unique_ptr<CSubdirectory>> m_sections;
    // The records, shared by a directory and its copies; the first directory owns them.
    std::shared_ptr<std::vector<std::unique_ptr<CParam>>> m_records;
    bool m_ownsRecords = true;
};

} // namespace velquist
