#pragma once
// The parts the M-code handlers work on. Each handler reads its words from the block, switches
// output lines through the port bank, waits on the time base and talks to the operator; in dry
// verification it switches and waits for nothing.
#include <cstdlib>
#include <functional>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/offset_tables.h"
#include "config/run_state.h"
#include "gcode/block.h"
#include "gcode/executor_parts.h"
#include "motion/port_bank.h"
#include "motion/spindle_speed.h"
#include "motion/time_base.h"
#include "report/operator.h"
#include "report/problem_text.h"
#include "report/result_code.h"

namespace moltrane {

struct MCodeParts {
  MachineConfig& config;
  ModalState& modal;
  RunState& run;
  Block& block;
  ProblemText& problem;
  Operator& op;
  PortBank& ports;
  TimeBase& time;
  OffsetParts& offsets;
  // The run window's panels while a program runs from disk (the tool change asks there); null
  // otherwise.
  DiskPanels* disk = nullptr;
  // The spindle speed controller, when the unit is attached.
  SpindleSpeedUnit* spindle_speed = nullptr;
  // M50: the spindle speed measurement of the motion layer.
  std::function<ResultCode()> measure_spindle;

  bool DryVerify() const { return run.DryVerify(); }
  // In dry verification a wait only adds its time to the run-time estimate.
  ResultCode EstimatedWaitMs(std::int32_t ms) {
    run.estimated_run_time_s += std::abs(ms) / 1000.0;
    return ResultCode::Ok;
  }
  bool LineEnabled(int line) const { return config.Line(line).Enabled; }
};

}  // namespace moltrane
