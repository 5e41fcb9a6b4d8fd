#pragma once

#include "CliCommand.h"

#include <memory>
#include <vector>

namespace velquist::cli {

// Every command of the program, one row each: the group it stands under on the command line
// ("" for the top, "defs" for "defs build") and how it is made. A new command is its own
// file pair and one row here; main() only loops over the table.
class CommandTable {
public:
    struct Row {
        const char* group;
        std::unique_ptr<CliCommand> (*make)();
    };
    struct Group {
        const char* name;
        const char* description;
    };

    static const std::vector<Row>& Rows();
    static const std::vector<Group>& Groups();
    // The description of a group, or null when there is no such group.
    static const char* GroupDescription(const char* name);
};

} // namespace velquist::cli
