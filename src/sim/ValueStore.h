#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velquist::sim {

// The controller's program-code values, held as text and keyed by directory text ("SY",
// "CF", ...) and code number. Only codes present here are "used"; the rest are rejected.
class ValueStore {
public:
    ValueStore(); // a few codes the program asks for when it identifies a controller

    std::optional<std::string> Get(std::string_view directory, int code) const;
    // Changes a used code; false when the code is not used.
    bool Set(std::string_view directory, int code, std::string value);
    // Adds a code or replaces its value.
    void Put(std::string_view directory, int code, std::string value);

private:
    std::map<std::pair<std::string, int>, std::string> m_values;
};

} // namespace velquist::sim
