#pragma once
// The machine object: the one instance of every thing the system has, built by main() on the
// clock and the port registers it chose (or by a test, in one line) and handed down by
// reference. Functions below take only the parts they work on; this object exists so that
// nothing needs a global. Every block, whatever its source (MDI, the edit window, a file from
// disk, a headless run), is parsed and executed here, through the same tables and handlers.
#include <optional>
#include <string_view>

#include "config/config_parts.h"
#include "config/ini_file.h"
#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/offset_tables.h"
#include "config/run_state.h"
#include "config/user_variables.h"
#include "gcode/block.h"
#include "gcode/executor_parts.h"
#include "gcode/parse_state.h"
#include "gcode/port_handler_motion.h"
#include "motion/axis_drive.h"
#include "motion/machine_spindle.h"
#include "motion/motion_context.h"
#include "motion/port_bank.h"
#include "motion/spindle_speed.h"
#include "motion/time_base.h"
#include "platform/console.h"
#include "platform/port_registers.h"
#include "platform/shutdown_request.h"
#include "platform/speaker.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "report/operator.h"
#include "report/problem_text.h"
#include "report/reporter.h"
#include "report/box_run_control.h"
#include "run/program_source.h"
#include "run/run_control_switch.h"
#include "run/source_flow.h"

namespace moltrane {

struct MachineBackends {
  Console& console;
  WallClock& wall_clock;
  Operator& op;
  TickSource& ticks;
  PortRegisters& registers;  // start-up moves the port bank to the backend it opens
  Speaker& speaker;
};

class Machine {
 public:
  explicit Machine(const MachineBackends& backends);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  MachineConfig config;
  MachineState state;
  ModalState modal = ModalState::Initial(config);
  RunState run;
  UserVariables vars;
  ProblemText problem;
  Reporter reporter;
  ShutdownRequest shutdown;
  WallClock& wall_clock;
  Operator& oper;
  Speaker& speaker;
  // The block being executed, the offset tables, and what the motion layer and the handlers
  // keep between moves.
  Block block;
  ToolTable tools;
  FixtureTable fixtures;
  MotionState motion_state;
  MotionHooks motion_hooks;
  CodeHooks code_hooks;

  // The one INI file layer, with the variable store's section installed, and the parts the
  // configuration file, the position persistence and the offset file work on.
  IniFile ini{reporter};
  ConfigParts config_parts{config, state, modal, vars, ini, reporter, problem, {}};

  TimeBase time_base;
  PortBank ports;
  AxisDrive drive;
  // The speed controller and map: present on every machine, inert until configured. Its gear
  // codes chain into the unknown-M-code hook.
  SpindleSpeedUnit spindle_speed;
  MachineSpindle spindle;

  // The questions of the program being run (the plain boxes of MDI while none runs) and the
  // flow over its lines.
  RunControlSwitch& Control() { return control_; }
  SourceFlow flow;

  ExecutorParts Executor();
  ParserParts Parser();
  // Parses and executes one line.
  ResultCode RunLine(std::string_view line);
  // The handlers move through `motion` from now on (a move list records and passes on).
  void UseMotion(HandlerMotion& motion) {
    motion_ = &motion;
    block_parts_.emplace(Executor());
  }
  HandlerMotion& Motion() { return *motion_; }
  PortHandlerMotion& PortMotion() { return port_motion_; }
  MotionContext Context();

 private:
  BoxRunControl box_control_;
  RunControlSwitch control_;
  PortHandlerMotion port_motion_;
  HandlerMotion* motion_;
  // What RunLine hands the parser and the executor, made once rather than for every block (a dry
  // verification runs millions a second): only references, to members that live as long as the
  // machine. The executor's are made again when the motion changes.
  ParserParts line_parser_;
  std::optional<ExecutorParts> block_parts_;
};

// While it lives, the machine's blocks come from `source` and ask `control`.
class RunningProgram {
 public:
  RunningProgram(Machine& machine, ProgramSource& source, RunControl& control) : machine_(machine) {
    machine.flow.UseSource(&source);
    machine.Control().Use(control);
  }
  ~RunningProgram() {
    machine_.flow.UseSource(nullptr);
    machine_.Control().UseIdle();
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

 private:
  Machine& machine_;
};

// Start-up: the feed rate becomes Default_Feed when that is above 0.
void ApplyDefaultFeed(Machine& machine);

}  // namespace moltrane
