#pragma once

#include "ControllerPart.h"
#include "TextCommand.h"

#include <string>

namespace velquist::sim {

// Program codes and their security levels: "GP" (firmware signature), "PV"/"PC" (read and
// program a value), "XV"/"XC" (read and set a level) and "LO" (end of programming).
// Programming puts the controller in program mode unless it is locked; "LO" ends it.
class ProgramCodePart : public ControllerPart {
public:
    void Register(Controller& controller) override;

private:
    void Add(const std::string& key, std::string (ProgramCodePart::*member)(const TextCommand&));

    std::string AnswerSignature(const TextCommand& c);
    std::string ReadValue(const TextCommand& c);
    std::string WriteValue(const TextCommand& c);
    std::string ReadLevel(const TextCommand& c);
    std::string WriteLevel(const TextCommand& c);
    std::string LeaveProgramMode(const TextCommand& c);

    Controller* m_controller = nullptr;
};

} // namespace velquist::sim
