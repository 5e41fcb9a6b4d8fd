#include "CompanionMain.h"

// The remote display: the controller's keypad and display on the computer.
int main(int argc, char** argv) { return RunCompanion(argc, argv, false); }
