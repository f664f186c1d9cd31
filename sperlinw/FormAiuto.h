#pragma once
// FormAiuto: the help window. It shows the preview's document name and the keys of the
// preview; Esc or "&Esci" closes it. Modeless; opening it disables nothing.
#include "platform/forms/Controls.h"
#include "platform/forms/Window.h"

namespace sperlinw {

class Program;

class FormAiuto : public forms::Window {
 public:
  explicit FormAiuto(Program& program);

  forms::Label lblhelp1;
  forms::Label lblhelp2;
  forms::Label lblhelp3;
  forms::Label lblhelp4;
  forms::Label lblhelp5;
  forms::CommandButton cmdesci;

 protected:
  void designValues() override;
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void cmdesci_Click() { Unload(); }

 private:
  Program& program_;
};

}  // namespace sperlinw
