#pragma once
// The start-up of the print programs, one path for both (sperlinw and sperlint), so that a
// change to it reaches both:
// - Qt gets no arguments of its own: the command line belongs to the program (sperlinw's
//   file name; sperlint ignores it);
// - the program ends when its preview window closes, not when its last window does;
// - Qt's own texts (context menus, message-box buttons) in Italian;
// - then the program made from the command line's text starts, and the event loop runs
//   until it ends.
// The host code page needs no step here: the engine reads QUINTREL_CODEPAGE at its first use.
namespace sperlinw {

struct ProgramDesign;

// The settings above, on the application that exists.
void PrepareApplication();

// A print program's whole run, the program made from its design; returns its exit status.
int RunProgram(int argc, char** argv, const ProgramDesign& design);

}  // namespace sperlinw
