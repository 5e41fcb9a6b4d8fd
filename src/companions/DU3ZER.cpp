#include "CompanionMain.h"

// The interactive display: the arms' displays and keypads while the local ones stay active.
int main(int argc, char** argv) { return RunCompanion(argc, argv, true); }
