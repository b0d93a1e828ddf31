#pragma once
// The " IO line configuration " window (command 1503): the forty I/O lines in a list, the
// selected line's state, port, pin and active level, and for the home switch lines 33 to 40 the
// home direction and position of their axis. Set stores the line shown (a pin its kind of line
// cannot use is refused and kept out); Done or Esc closes. Pins and ports take effect when the
// ports are reset.
#include "ui/config_dialog_parts.h"

namespace moltrane {

class IoLineDialog {
 public:
  explicit IoLineDialog(const ConfigDialogParts& parts) : p_(parts) {}

  void Run();

 private:
  ConfigDialogParts p_;
};

// "(3 of 40)  Coolant A (Out)".
std::string IoLineHeading(int line);
// The pin check of Set: empty when `pin` suits line 1..40, else the message that refuses it.
std::string IoLinePinProblem(int line, int pin);

}  // namespace moltrane
