/*
 * Joins a machine to a clock and port registers, gives the motion layer its hooks for offsets and
 * spindle, and runs lines on the result. The executor's parts are gathered anew for every line, so
 * a motion chosen by UseMotion counts from the next line on. The hooks capture this object and
 * must not be called after it is gone.
 */
#include "run/machine_core.h"

#include "config/configuration_file.h"
#include "gcode/block_executor.h"
#include "gcode/block_words.h"

namespace moltrane {

namespace {
MotionContext ContextOf(Machine& m) {
  return MotionContext{m.config, m.state, m.modal, m.run, m.oper, m.problem, m.shutdown, m.motion_hooks,
                       m.motion_state};
}
}  // namespace

// Each member is built on those before it: the drive needs ports and time base, and the port
// motion needs all three, so the declaration order in the header matters.
MachineCore::MachineCore(Machine& m, TickSource& ticks, PortRegisters& registers)
    : machine(m),
      time_base(ticks, &m.shutdown),
      ports(m.config, m.run, registers),
      drive(m.config, ports, time_base),
      port_motion_(PortMotionIo(time_base, ports, drive), ContextOf(m)),
      motion_(&port_motion_) {
  time_base.StartTimeBase();
  Machine* mp = &m;
  m.motion_hooks.program_offsets = [this] { return OffsetsInUse(Executor()); };
  // Modal state and output change together here; the direction line keeps its last level.
  m.motion_hooks.spindle_off = [this, mp] {
    mp->modal.spindle_on = false;
    ports.SetLine(io::kSpindleOn, false);
  };
  // The direction line is set before the on line, so the spindle is not switched on with the
  // previous direction still showing.
  m.motion_hooks.spindle_on = [this, mp](bool clockwise) {
    mp->modal.spindle_on = true;
    mp->modal.spindle_clockwise = clockwise;
    ports.SetLine(io::kSpindleFwd, clockwise);
    ports.SetLine(io::kSpindleOn, true);
  };
  // Hooks a module installed already stay; the empty ones get the default handler.
  CodeHooks defaults;
  // Built in a separate set, so that installing the defaults cannot replace a hook already
  // present. Only the two unknown-code hooks are taken from it.
  InstallDefaultCodeHooks(defaults, m.config);
  if (!m.code_hooks.UnknownMCodeHook) m.code_hooks.UnknownMCodeHook = defaults.UnknownMCodeHook;
  if (!m.code_hooks.UnknownGCodeHook) m.code_hooks.UnknownGCodeHook = defaults.UnknownGCodeHook;
}

ExecutorParts MachineCore::Executor(DiskPanels* disk) {
  Machine& m = machine;
  return ExecutorParts{m.block,     m.config,       m.state,   m.modal,      m.run,
                       m.tools,     m.fixtures,     m.motion_state, *motion_, m.oper,
                       m.problem,   m.reporter,     m.shutdown, m.wall_clock, m.code_hooks,
                       disk};
}

ParserParts MachineCore::Parser() {
  Machine& m = machine;
  return ParserParts{m.block, m.vars, m.oper, m.reporter, m.problem, m.state.Execute_Slash};
}

// The executor's parts are made only after a successful parse; a failed one returns its code with
// nothing executed.
ResultCode MachineCore::RunLine(std::string_view line, DiskPanels* disk) {
  ParserParts parser = Parser();
  const ResultCode parsed = ParseBlock(line, parser);
  if (parsed != ResultCode::Ok) return parsed;
  ExecutorParts parts = Executor(disk);
  return ExecuteBlock(parts);
}

void ApplyDefaultFeed(Machine& machine) {
  if (machine.config.General.Default_Feed > 0) machine.modal.feed = machine.config.General.Default_Feed;
}

// The plane block takes the same way as a program line, so it changes the modal state just as a
// programmed one would. An empty block runs nothing.
void SelectDefaultPlane(MachineCore& core) {
  const std::string block = DefaultPlaneBlock(core.machine.config.General.machine_type);
  if (!block.empty()) core.RunLine(block);
}

}  // namespace moltrane
