/*
 * Builds definition records and the bytes of definition files for tests, with defaults for the
 * fields most tests leave alone.
 */
#pragma once

#include "bytes/ByteWriter.h"
#include "model/CParam.h"
#include "model/s_TV3_static_file_rec.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace velquist::test {

// A definition record with the fields tests usually care about.
inline CParam Definition(int code, int type = 1, std::string format = "%*.*d", int width = 3, int precision = 0,
                         float minimum = 0, float maximum = 999, std::string name = "")
{
    CParam p;
    p.code = std::uint16_t(code);
    p.type = std::uint8_t(type);
    p.format = std::move(format);
    p.width = std::uint8_t(width);
    p.precision = std::uint8_t(precision);
    p.minimum = minimum;
    p.maximum = maximum;
    // With no name given, one is made from the code: 1000 + code loses its leading digit, so code
    // 7 gives "007 Code 7". Codes under 1000 always get three digits.
    p.name = name.empty() ? std::to_string(1000 + code).substr(1) + " Code " + std::to_string(code) : std::move(name);
    return p;
}

// The bytes of a definition file holding the given records in order.
inline std::vector<std::uint8_t> DefinitionFile(const std::vector<CParam>& records)
{
    ByteWriter w;
    for (const CParam& p : records)
        s_TV3_static_file_rec::Write(w, p);
    return w.take();
}

inline std::vector<std::uint8_t> DefinitionFileOfCodes(std::initializer_list<int> codes)
{
    std::vector<CParam> records;
    for (int c : codes)
        records.push_back(Definition(c));
    return DefinitionFile(records);
}

} // namespace velquist::test
