#pragma once

// Tells the main program that a companion has finished: the message and a line end on the
// local socket named in the environment (CompanionCommandLine::kReturnSocketVariable). False
// when there is none or it does not answer (the companion was started by hand).
bool SendReturnMessage(const char* message);
