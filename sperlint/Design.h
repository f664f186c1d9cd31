#pragma once
// sperlint's design tables, and the program made from them: the preview window FormDisp
// without the first-page, last-page and help buttons, with text captions, the zoom list
// up to "200", print scale "100" and zoom "95" at start on every screen, no keyboard, no
// command line and no wheel hook; the printer dialog FORMPRTR with text-caption buttons,
// the document name in a box of its own, no keyboard handling and "Annulla" that only
// hides it; no help window; the engine FixedFileEngine and the hooks FixedHooks.
#include "sperlinw/PreviewDesign.h"
#include "sperlinw/Program.h"

namespace sperlint {

extern const sperlinw::PreviewDesign kFormDisp;
extern const sperlinw::PrintDesign kFORMPRTR;

sperlinw::ProgramDesign Design();

}  // namespace sperlint
