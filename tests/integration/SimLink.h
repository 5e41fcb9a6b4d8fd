#pragma once

#include "comm/PortRegistry.h"
#include "platform/ProfileFile.h"

#include "ScriptedUi.h"
#include "SimProcess.h"
#include "TempDir.h"

#include <string>
#include <vector>

namespace velquist::test {

// A simulator and the program's own port registry reaching it as COM1, through the serial
// device code and a settings file whose section [Ports] maps COM1 to the simulator's link.
class SimLink {
public:
    explicit SimLink(std::vector<std::string> simArgs = {})
        : sim(std::move(simArgs)), settings(home / "VQ3X.INI"), ports(ui, settings)
    {
        settings.WriteString("Ports", "COM1", sim.Link());
    }

    SimProcess sim;
    TempDir home;
    ProfileFile settings;
    ScriptedUi ui;
    PortRegistry ports;
};

} // namespace velquist::test
