#pragma once
// The machine object: the one instance of every thing the system has, built by main() (or by a
// test, in one line) and handed down by reference. Functions below take only the parts they
// work on; this object exists so that nothing needs a global.
#include "config/config_parts.h"
#include "config/ini_file.h"
#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/offset_tables.h"
#include "config/run_state.h"
#include "config/user_variables.h"
#include "config/vars_section.h"
#include "motion/axis_drive.h"
#include "motion/port_bank.h"
#include "motion/time_base.h"
#include "platform/console.h"
#include "platform/port_registers.h"
#include "platform/shutdown_request.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "report/operator.h"
#include "report/problem_text.h"
#include "report/reporter.h"

namespace moltrane {

// Ports before a backend is attached: reads give idle high levels, writes go nowhere. The
// port bank starts on it so that nothing can reach a real port before start-up chose one.
class DetachedPortRegisters final : public PortRegisters {
 public:
  std::uint8_t Read(std::uint16_t) override { return 0xFF; }
  void Write(std::uint16_t, std::uint8_t) override {}
};

class Machine {
 public:
  Machine(Console& console, WallClock& clock, Operator& op, TickSource& ticks)
      : reporter(console), wall_clock(clock), oper(op), time_base(ticks, &shutdown) {
    InstallVarsSection(ini, vars);
  }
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
  ToolTable tools;
  FixtureTable fixtures;

  IniFile ini{reporter};
  ConfigParts config_parts{config, state, modal, vars, ini, reporter, problem, {}};
  OffsetParts offset_parts{config, state, modal, tools, fixtures};

  TimeBase time_base;
  DetachedPortRegisters detached_registers;
  PortBank ports{config, run, detached_registers};
  AxisDrive drive{config, ports, time_base};
};

}  // namespace moltrane
