#pragma once
// The Configure menu's commands about the axes and their units, one public entry per command:
// each axis's dialog (1151 to 1158), the axis count (1501), the native units (1506) and the jog
// increments (1514). The menus show each axis's letter and the units to change to; the desktop
// brings them up to date when told (ConfigurationEffects).
#include "run/machine.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "ui/configuration_effects.h"
#include "ui/native_units_command.h"
#include "ui/scale_calculator.h"
#include "ui/status_text.h"

namespace moltrane {

class AxisSetupCommands {
 public:
  AxisSetupCommands(Machine& machine, EventLoop& loop, const Palette& palette, StatusText& status);

  // Axis 1..NumberOfAxes (commands 1151 to 1158); others do nothing.
  void ConfigureAxis(int number, ConfigurationEffects& effects);
  void SetAxisCount(ConfigurationEffects& effects);
  void ChangeNativeUnits(ConfigurationEffects& effects);
  void JogIncrements();

 private:
  void AxesChanged(ConfigurationEffects& effects);

  Machine& m_;
  EventLoop& loop_;
  const Palette& palette_;
  StatusText& status_;
  ScaleCalculator calculator_;
  NativeUnitsCommand native_units_;
};

}  // namespace moltrane
