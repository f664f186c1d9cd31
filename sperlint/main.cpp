// sperlint: print preview of the fixed print-command file "c:\temp\SPERLINT.TXT" written
// by Quintrel (drive C: is the folder named by QUINTREL_DRIVE_C). Arguments are ignored.
#include "sperlint/Design.h"
#include "sperlinw/Startup.h"

int main(int argc, char** argv) { return sperlinw::RunProgram(argc, argv, sperlint::Design()); }
