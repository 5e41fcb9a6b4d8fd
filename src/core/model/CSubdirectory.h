#pragma once

#include "model/CDirBase.h"

#include <string>
#include <vector>

namespace velquist {

class CDirectory;
class CParam;

// One section of a directory: a block of a hundred program codes with its own record chain.
class CSubdirectory : public CDirBase {
public:
    CSubdirectory(CDirectory* owner, int index, std::string name)
        : CDirBase(kSubdirectoryKind), m_owner(owner), m_index(index), m_name(std::move(name))
    {
    }

    int Index() const { return m_index; }
    const std::string& Name() const { return m_name; }
    // A section without a name does not exist and is left out of the section chain.
    bool Exists() const { return !m_name.empty(); }
    CDirectory* Owner() const { return m_owner; }

    // The section's records in file order.
    const std::vector<CParam*>& Records() const { return m_records; }
    int RecordCount() const { return m_recordCount; }
    // The record with this code in the section's chain, or null.
    CParam* FindCode(int code) const;

private:
    friend class CDirectory;

    CDirectory* m_owner;
    int m_index;
    std::string m_name;
    std::vector<CParam*> m_records;
    int m_recordCount = 0;
};

} // namespace velquist
