#pragma once
// PreviewHooks: the few points where the print programs' windows behave differently beyond
// their design tables (PreviewDesign). The shared windows call these members at those points;
// the bodies here are sperlinw's forms, and a program with other forms derives and overrides
// them (sperlint's FixedHooks). The engine's own variants are engine::Engine's.
#include <string>

namespace sperlinw {

class FormDisp;
class FormPrint;

// What the printer dialog has to tell or show.
enum class DialogMessage {
  Help,        // the dialog's help
  NoCopies,    // a run without copies
  WrongRange,  // a page range that cannot print
  Problem,     // a box that holds no valid value, or a printer that failed: the text says which
};

class PreviewHooks {
 public:
  virtual ~PreviewHooks() = default;

  // A character typed into the preview's page box BOXPAGNUM, by reference: here the page
  // entry (Enter goes to the page typed; other characters than digits and Backspace are
  // dropped with a beep).
  virtual void PageBoxKeyPress(FormDisp& preview, int& KeyAscii);
  // A mouse button pressed on the page surface: here the click zoom (left: the next zoom
  // item, right: the previous one).
  virtual void PageMouseDown(FormDisp& preview, int Button);
  // The grid button pressed: true when the grid is to be drawn from now on. Here the grid
  // switch follows PrintGriglia.
  virtual bool SwitchGrid(FormDisp& preview);
  // The button row of the preview's layout (DisponiRiga): here eleven controls of 435 x
  // 375 twips side by side from the left edge, then the two lists.
  virtual void DisponiRiga(FormDisp& preview);
  // How the printer dialog tells a message: here message boxes, and the help window
  // FormAiuto (when the program has one). text is the message's text for the user.
  virtual void ShowMessage(FormPrint& dialog, DialogMessage message, const std::string& text);
};

}  // namespace sperlinw
