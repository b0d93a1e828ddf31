/*
 * Turns the modal spindle speed into a position of the external controller by way of the current
 * gear's map. Attach ties loading, saving and port initialisation to the controller through hooks
 * that capture this object, so it must live as long as they can be called.
 */
#include "motion/spindle_speed.h"

namespace moltrane {

void SpindleSpeedUnit::Attach(MachineConfig& config, PortBank& ports, IniFile& ini) {
  InstallSpeedMapSection(ini, map, config, *reporter_);
  config.HookAfterLoad.push_back([this](IniFile& file) {
    // The settings come first, because the reset steps on the pins they name.
    LoadRotavelSettings(file, controller.settings);
    controller.ResetRotavel(false);
  });
  config.HookAfterSave.push_back([this](IniFile& file) {
    SaveRotavelSettings(file, controller.settings);
  });
  ports.HookAfterPortInit.push_back([this](PortBank&) { controller.ResetRotavel(true); });
}

ResultCode SpindleSpeedUnit::ApplySpindleSpeed(ProblemText& problem) {
  if (run_->DryVerify() || !controller.Configured()) return ResultCode::Ok;
  const double speed = modal_->spindle_speed;
  // Zero skips the map, which need not reach down to 0 rpm; the reset also stops the spindle and
  // counts the position afresh.
  if (speed == 0) {
    controller.ResetRotavel(false);
    return ResultCode::Ok;
  }
  int value = 0;
  switch (map.Lookup(speed, value)) {
    case SpeedLookup::OutOfRange:
      problem.Set("Speed out of range.");
      return ResultCode::Problem;
    case SpeedLookup::InvalidMap:
      problem.Set("Invalid Speed Map.");
      return ResultCode::Problem;
    case SpeedLookup::Found:
      break;
  }
  controller.SetRotavelPosition(value);
  op_->RefreshStatus();
  return ResultCode::Ok;
}

void SpindleSpeedUnit::SpindleRun(bool on) {
  if (!controller.Configured()) return;
  controller.RotavelEnable(on);
  op_->RefreshStatus();
}

void SpindleSpeedUnit::ProgramStart() {
  map.SelectMap(1);
  map.SetGearText("Gear Ratio: 1   (M40)");
}

}  // namespace moltrane
