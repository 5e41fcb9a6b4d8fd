/*
 * Gives every starter the standard lookup; subclasses supply only Start.
 */
#include "platform/ProgramStarter.h"

#include "platform/ProgramLookup.h"

namespace velquist {

std::optional<std::filesystem::path> ProgramStarter::Find(const std::string& name) const
{
    return ProgramLookup::Find(name);
}

} // namespace velquist
