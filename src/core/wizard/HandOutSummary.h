#pragma once

#include <string>
#include <vector>

namespace velquist {

class CTarn3Doc;
class ChannelHandOut;

// Which channel got which function, for the wizard's last page, its printout and the command
// line: "Digital Output 4", "Upstream Valve", "Arm 1 Meter 1".
class HandOutSummary {
public:
    struct Line {
        std::string channel;
        std::string function;
        std::string where;
    };

    // Pulse inputs, analog channels, digital inputs, digital outputs, each by number. The
    // function names come from the document's definitions of the function codes; without
    // them (or a document) a function shows as "Function 12".
    static std::vector<Line> Lines(const ChannelHandOut& handOut, const CTarn3Doc* doc);
    // The lines as plain text in three aligned columns, one channel a line.
    static std::string Text(const std::vector<Line>& lines);
};

} // namespace velquist
