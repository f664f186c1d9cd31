// sperlinw: print preview of a print-command file written by Quintrel.
//
//   sperlinw [path of the print-command file]
//
// The whole argument text is the path, blanks included; a path between double quotes
// loses them. Without one the program shows "C:\quintrlw\temp\sperlinw.tqw".
#include "sperlinw/Program.h"
#include "sperlinw/Startup.h"

int main(int argc, char** argv) { return sperlinw::RunProgram(argc, argv, sperlinw::Design()); }
