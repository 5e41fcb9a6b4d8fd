#pragma once

#include <vector>

namespace velquist {

// The constant tables of one download: the encoder appends each constant operand to its
// table and sends the entry's index in the line record. They start empty for every image.
struct EquationConstants {
    std::vector<double> integers;
    std::vector<double> floats;
};

} // namespace velquist
