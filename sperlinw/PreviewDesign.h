#pragma once
// The design tables of the print programs' windows: the design values in which the
// programs' preview windows (FormDisp) and printer dialogs (FormPrint, FORMPRTR in
// sperlint) differ. The shared windows are built from a table; what differs in behaviour
// beyond a table is PreviewHooks. sperlinw's tables are here; sperlint's are in its folder.
//
// Places are twips: left, top, width, height, in the control's container.
#include <optional>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Pictures.h"

namespace sperlinw {

struct Place {
  double left, top, width, height;
};

// A button: a text caption or a picture (then no caption), its tooltip and its place.
// A button that the window does not have is made all the same, and stays hidden.
struct ButtonDesign {
  const char* caption;
  std::optional<forms::ButtonPicture> picture;
  const char* toolTip;
  Place place;
  bool exists = true;
};

// A text box or a label: its text, its place, its tooltip, its length limit (0: none), and
// the background in the system's menu colour. A control that the window does not have is
// made all the same, and stays hidden.
struct BoxDesign {
  const char* text;
  Place place;
  const char* toolTip = "";
  int maxLength = 0;
  bool menuBackground = false;
  bool exists = true;
};

// The preview window FormDisp.
struct PreviewDesign {
  double clientWidth, clientHeight;
  ButtonDesign BUTTPRNT, BUTTGRIG, BUTTPRIMPAGI, BUTTPAGSX, BUTTPAGDX, BUTTULTIPAGI, BUTTEXIT, BUTTHELP, BUTTAGGI;
  BoxDesign BOXPAGNUM, BOXPAGMAX;
  std::vector<const char*> Combo1Items;     // the screen zoom list
  std::vector<const char*> ComboZoomItems;  // the print scale list
  const char* startPrintScale;              // ComboZoom's item chosen at start-up
  const char* startZoom;                    // Combo1's item chosen at start-up
  const char* wideScreenZoom;               // chosen instead on a screen exactly 15360 twips wide (null: no such test)
  bool keyPreview;                          // the window's key handling
  bool commandLine;                         // cmdfile taken from the command line
  bool wheelHook;                           // the mouse-wheel hook installed at start-up
  // The font of the page boxes, at most pageBoxPoints (null: the window's font, at most its
  // size); smaller where the largest page number would not show whole in the box.
  const char* pageBoxFont;
  double pageBoxPoints;
};

// The printer dialog FormPrint.
struct PrintDesign {
  const char* windowName;
  const char* caption;
  double clientWidth, clientHeight;
  const char* font;  // with fontPoints; null: the platform's font
  double fontPoints;
  ButtonDesign BUTTPRNT, BUTAGGI, BUTTRESE, BUTTANNU, BUTTHELP;
  BoxDesign BOXDALPAG, BOXALLPAG;
  const char* BOXDALPAGName;  // how a message names the page boxes
  const char* BOXALLPAGName;
  BoxDesign Label1, Label4, Label3;  // column headings
  // The document name and the range's label; LABLTIPODOCU gets NomeFile at load.
  BoxDesign Label7, LABLTIPODOCU, Label8;
  bool keyboard;     // key preview (F3, Esc) and the copies boxes' character filter
  bool exitUnloads;  // BUTTANNU unloads the dialog; otherwise it only hides it
};

extern const PreviewDesign kFormDisp;  // sperlinw's
extern const PrintDesign kFormPrint;   // sperlinw's

// A control given its design values.
void ApplyDesign(forms::CommandButton& button, const ButtonDesign& design);
void ApplyDesign(forms::TextBox& box, const BoxDesign& design);
void ApplyDesign(forms::Label& label, const BoxDesign& design);

}  // namespace sperlinw
