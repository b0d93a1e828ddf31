/*
 * Builds the machine on the chosen backends, ties its parts together by reference and carries a
 * line of text through parser and executor. Both work on the one shared block, which the parser
 * fills and the executor then reads, so the two steps must stay in that order.
 */
#include "run/machine.h"

#include "config/vars_section.h"
#include "gcode/block_executor.h"
#include "gcode/block_parser.h"
#include "gcode/gear_selection.h"

namespace moltrane {

// Members are initialised in the order machine.h declares them, whatever the order here.
// port_motion_ must come before motion_, which takes its address, and motion_ before block_parts_,
// because Executor() dereferences it.
Machine::Machine(const MachineBackends& b)
    : reporter(b.console),
      wall_clock(b.wall_clock),
      oper(b.op),
      speaker(b.speaker),
      time_base(b.ticks, &shutdown),
      ports(config, run, b.registers),
      drive(config, ports, time_base),
      spindle_speed(ports, time_base, modal, run, b.op, reporter),
      spindle(config, run, ports, time_base, spindle_speed),
      flow(config, run, Parser(), problem),
      box_control_(b.op, shutdown),
      control_(box_control_),
      port_motion_(PortMotionIo(time_base, ports, drive), Context()),
      motion_(&port_motion_),
      line_parser_(Parser()),
      block_parts_(Executor()) {
  InstallVarsSection(ini, vars);
  time_base.StartTimeBase();
  InstallDefaultCodeHooks(code_hooks, config);
  // Wraps the hook installed so far, so the default hooks must already be in place to be its
  // fallback.
  code_hooks.UnknownMCodeHook = GearSelectionHook(std::move(code_hooks.UnknownMCodeHook), spindle_speed.map, oper);
  // A successful configuration load selects the machine type's default plane by a block.
  config_parts.execute_block = [this](const std::string& line) { RunLine(line); };
}

MotionContext Machine::Context() {
  return MotionContext{config, state, modal,   tools,   fixtures,     run,           oper,
                       control_, spindle, speaker, problem, shutdown, motion_hooks, motion_state};
}

// Binds the motion in use at the time of the call. Parts made earlier keep the former one, which
// is why UseMotion makes block_parts_ again.
ExecutorParts Machine::Executor() {
  return ExecutorParts{block, config, state,    modal,   run,      tools,      fixtures,  motion_state, *motion_,
                       spindle, oper, control_, flow,    problem,  reporter, shutdown, wall_clock, code_hooks};
}

ParserParts Machine::Parser() { return ParserParts{block, vars, oper, reporter, problem, state.Execute_Slash}; }

// A parse result other than Ok is returned unchanged, and the block is not executed.
ResultCode Machine::RunLine(std::string_view line) {
  const ResultCode parsed = ParseBlock(line, line_parser_);
  if (parsed != ResultCode::Ok) return parsed;
  return ExecuteBlock(*block_parts_);
}

// A Default_Feed of 0 or below leaves the modal feed as it was; 25 makes it 25.
void ApplyDefaultFeed(Machine& machine) {
  if (machine.config.General.Default_Feed > 0) machine.modal.feed = machine.config.General.Default_Feed;
}

}  // namespace moltrane
