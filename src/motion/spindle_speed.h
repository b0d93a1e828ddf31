#pragma once
// Spindle speed control as an add-on unit: the Rotavel controller and the speed map, attached
// to the configuration load and save, the port initialisation and the configuration file's map
// section. The gear-range M codes attach in the G-code layer (gear_selection.h).
#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/run_state.h"
#include "motion/port_bank.h"
#include "motion/rotavel_controller.h"
#include "motion/speed_map.h"
#include "motion/spindle_speed_config.h"
#include "motion/time_base.h"
#include "report/operator.h"
#include "report/problem_text.h"
#include "report/reporter.h"
#include "report/result_code.h"

namespace moltrane {

class SpindleSpeedUnit {
 public:
  SpindleSpeedUnit(PortBank& ports, TimeBase& time, ModalState& modal, const RunState& run,
                   Operator& op, Reporter& reporter)
      : controller(ports, time, modal, op),
        reporter_(&reporter),
        modal_(&modal),
        run_(&run),
        op_(&op) {}
  SpindleSpeedUnit(const SpindleSpeedUnit&) = delete;
  SpindleSpeedUnit& operator=(const SpindleSpeedUnit&) = delete;

  RotavelController controller;
  SpeedMap map;

  // Adds the unit's hooks: the configuration load reads the settings and resets the controller
  // (pins not claimed); the save writes them; every port initialisation resets it claiming its
  // pins; `ini` takes and writes the map section. Once, at start-up.
  void Attach(MachineConfig& config, PortBank& ports, IniFile& ini);

  // The S word and the menu: moves the controller to the position the current map gives for
  // the spindle speed. 0 at once in dry verification or without a configured controller; S 0
  // resets the controller.
  ResultCode ApplySpindleSpeed(ProblemText& problem);

  // M03/M04 after the spindle outputs are switched, M05: the controller's enable.
  void SpindleRun(bool on);

  // A program run starts in gear 1.
  void ProgramStart();

 private:
  Reporter* reporter_;
  ModalState* modal_;
  const RunState* run_;
  Operator* op_;
};

}  // namespace moltrane
