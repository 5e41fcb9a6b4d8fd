#pragma once

// The whole of a companion display program: reads its command line, opens the port it names
// and shows the display and keypad until the person closes the window. `interactive` picks
// the interactive display (DU3ZER: "COM<n> ARMS <addresses>") over the remote display
// (RE3ZuvadaDevudir: "MASTER COM<n> [QUAD]").
int RunCompanion(int argc, char** argv, bool interactive);
