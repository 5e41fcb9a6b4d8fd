/*
 * Finds a section's record by code with a linear scan; the first match wins.
 */
#include "model/CSubdirectory.h"

#include "model/CParam.h"

namespace velquist {

CParam* CSubdirectory::FindCode(int code) const
{
    for (CParam* p : m_records)
        if (p->code == code)
            return p;
    return nullptr;
}

} // namespace velquist
