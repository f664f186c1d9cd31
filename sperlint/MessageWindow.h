#pragma once
// The small modeless message windows of sperlint's printer dialog: one label Label1 and
// one "OK" button Command1 that hands back to the dialog. Closing one through its frame
// does what its "OK" does, so the dialog is never left disabled.
//
// FORMHELP (the dialog's help), FORMERRO (a run without copies) and FormErroPagi (a wrong
// page range) carry their fixed texts; FormErroValori tells which box holds a wrong value
// or which printer failed.
#include <functional>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Window.h"

namespace sperlint {

// The design font of the printer dialog and of its message windows: 8 points of Arial's
// metrics (Liberation Sans through fontconfig), in which every caption fits its box.
inline constexpr const char* kDesignFont = "Arial";
inline constexpr double kDesignFontPoints = 8;

class MessageWindow : public forms::Window {
 public:
  struct Place {
    double left, top, width, height;
  };
  struct Design {
    const char* name;
    const char* caption;
    const char* text;
    double width, height;  // client area
    Place label, button;
    bool disableOnOk;  // "OK" hides the window and disables it too
  };
  static const Design kFORMHELP;
  static const Design kFORMERRO;
  static const Design kFormErroPagi;
  static const Design kFormErroValori;

  // back: the hand-off of "OK" after the window is hidden.
  MessageWindow(const Design& design, std::function<void()> back);

  forms::Label Label1;
  forms::CommandButton Command1;

  // Label1 takes the text, and the window grows to show it whole: the text wraps at the
  // design width of Label1, or wider for a word that is wider, at most what the screen
  // holds (a word wider still breaks anywhere); the label grows downwards and the window
  // and the button's place with it. The design sizes are the least.
  void SetText(const std::string& text);

 protected:
  void designValues() override;
  void Form_QueryUnload(bool& cancel) override;
  void Command1_Click();

 private:
  const Design& design_;
  std::function<void()> back_;
};

}  // namespace sperlint
