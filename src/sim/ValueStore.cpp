#include "ValueStore.h"

namespace velquist::sim {

ValueStore::ValueStore()
{
    Put("SY", 111, "0"); // read (and written back) to identify the controller
    Put("CF", 1, "1");   // number of configured arms
    Put("CF", 2, "0");   // arm 1 type: one meter
    Put("CF", 3, "1");   // arm 1 meters
}

std::optional<std::string> ValueStore::Get(std::string_view directory, int code) const
{
    auto it = m_values.find(std::pair(std::string(directory), code));
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool ValueStore::Set(std::string_view directory, int code, std::string value)
{
    auto it = m_values.find(std::pair(std::string(directory), code));
    if (it == m_values.end())
        return false;
    it->second = std::move(value);
    return true;
}

void ValueStore::Put(std::string_view directory, int code, std::string value)
{
    m_values[std::pair(std::string(directory), code)] = std::move(value);
}

} // namespace velquist::sim
