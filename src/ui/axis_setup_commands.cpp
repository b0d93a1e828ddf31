/*
 * Runs the axis dialogs on the machine's configuration and passes accepted changes on. Configuring
 * an axis and setting the count both end in AxesChanged when their dialog reports success; the
 * native units command is given the effects object to use itself.
 */
#include "ui/axis_setup_commands.h"

#include "ui/axis_count_dialog.h"
#include "ui/config_axis_dialog.h"
#include "ui/jog_increments_dialog.h"

namespace moltrane {

AxisSetupCommands::AxisSetupCommands(Machine& machine, EventLoop& loop, const Palette& palette, StatusText& status)
    : m_(machine), loop_(loop), palette_(palette), status_(status), calculator_(loop, palette, machine.oper),
      native_units_(machine, status) {}

void AxisSetupCommands::ConfigureAxis(int number, ConfigurationEffects& effects) {
  // Numbers start at 1, so with three axes 0 and 4 are both turned away before a dialog is built.
  if (number < 1 || number > m_.config.AxisCount()) return;
  ConfigAxisDialog dialog(m_, loop_, palette_, calculator_);
  if (dialog.Run(number)) AxesChanged(effects);
}

void AxisSetupCommands::SetAxisCount(ConfigurationEffects& effects) {
  AxisCountDialog dialog(m_.config, loop_, palette_);
  if (dialog.Run()) AxesChanged(effects);
}

void AxisSetupCommands::ChangeNativeUnits(ConfigurationEffects& effects) { native_units_.Run(effects); }

void AxisSetupCommands::JogIncrements() {
  JogIncrementsDialog dialog(m_.config, loop_, palette_);
  dialog.Run();
}

void AxisSetupCommands::AxesChanged(ConfigurationEffects& effects) {
  effects.AxesChanged();
  status_.Refresh();
}

}  // namespace moltrane
