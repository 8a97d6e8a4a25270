// PanelDemo's entry: the command line, the start-up and the chosen demo.
#pragma once

// Returns the program's exit status; the endless demos never return (a
// signal ends the program).
int PanelDemo_Main(int argc, char** argv);

// The usage text (standard output): the INDEX values and their demos.
void PanelDemo_PrintUsage();
