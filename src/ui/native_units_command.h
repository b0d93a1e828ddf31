#pragma once
// The Configure menu's native units entry: after the operator confirms, the machine changes
// between inch and millimetre, and the configuration is saved to the current file at once so
// that the file and the machine never disagree about the units of what they hold.
#include "run/machine.h"
#include "ui/configuration_effects.h"
#include "ui/native_units.h"
#include "ui/status_text.h"

namespace moltrane {

class NativeUnitsCommand {
 public:
  NativeUnitsCommand(Machine& machine, StatusText& status) : m_(machine), status_(status) {}

  // `effects` brings the menu entry up to date (it names the units it changes to).
  void Run(ConfigurationEffects& effects);

 private:
  Machine& m_;
  StatusText& status_;
  NativeUnitsConversion conversion_;
};

}  // namespace moltrane
