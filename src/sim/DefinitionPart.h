#pragma once

#include "BinaryReply.h"
#include "BinaryRequest.h"
#include "ControllerPart.h"

namespace velquist::sim {

// The definitions the program builds its definition files from: 04 14 describes a data
// item of the catalogue, 04 15 a program code of a directory.
class DefinitionPart : public ControllerPart {
public:
    void Register(Controller& controller) override;

private:
    BinaryReply DescribeItem(const BinaryRequest& r);
    BinaryReply DescribeCode(const BinaryRequest& r);
};

} // namespace velquist::sim
