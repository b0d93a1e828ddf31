/*
 * Gives M-code tests one object that turns a line of text into handler calls and keeps what came
 * of them. The constructor fills the configuration and initialises the ports; Run then parses into
 * the shared block and hands the handlers the rig's own members, so a test reads modal state,
 * problem text, operator records and output history straight from the rig. A later change to the
 * line configuration needs Init again.
 */
#pragma once
// A machine for M-code tests: the simulated machine with the usual output and input lines, the
// block and its parser, the offset tables and the handlers' parts. `Run` parses a line and runs
// its M words in order, as the executor does, stopping at a result that ends the block.
#include <gtest/gtest.h>

#include <string>

#include "gcode/block_parser.h"
#include "gcode/block_words.h"
#include "gcode/code_tables.h"
#include "gcode/executor_fixture.h"
#include "gcode/port_handler_motion.h"
#include "motion/machine_spindle.h"
#include "motion/spindle_speed.h"
#include "platform/console.h"
#include "report/box_run_control.h"
#include "support/io_rig.h"
#include "platform/speaker_recording.h"

namespace moltrane::testing {

struct MRig : IoRig {
  MemoryConsole console;
  Reporter reporter{console};
  UserVariables vars;
  Block block;
  ProblemText problem;
  bool execute_slash = false;
  // The parser fills the same block that Parts hands to the handlers. Members here are built from
  // earlier ones, so their order matters.
  ParserParts parser{block, vars, op, reporter, problem, execute_slash};
  ToolTable tools;
  FixtureTable fixtures;
  MotionState motion_state;
  MotionHooks motion_hooks;
  ShutdownRequest shutdown;
  FixedWallClock clock{DateTime{2005, 3, 12, 14, 5, 9, 33}};
  CodeHooks hooks;
  AxisDrive drive{config, ports, time};
  SpindleSpeedUnit speed_unit{ports, time, modal, run, op, reporter};
  MachineSpindle spindle{config, run, ports, time, speed_unit};
  RecordingSpeaker speaker;
  BoxRunControl boxes{op, shutdown};
  // Dereferenced in Parts on each Run, so a replacement must be set before Run and outlive it. The
  // motion part below keeps using boxes.
  RunControl* control = &boxes;  // a test may ask the run window's questions instead
  RecordingFlow flow;
  PortHandlerMotion motion{PortMotionIo(time, ports, drive),
                           MotionContext{config, state, modal, tools, fixtures, run, op, boxes, spindle, speaker,
                                         problem, shutdown, motion_hooks, motion_state}};
  ExecutorParts Parts() {
    return ExecutorParts{block,   config, state,    modal, run,     tools,    fixtures, motion_state, motion,
                         spindle, op,     *control, flow,  problem, reporter, shutdown, clock,        hooks};
  }

  MRig() {
    // The times all differ, so a measured wait shows which setting it came from.
    GeneralConfig& g = config.General;
    g.SpindleTime_ms = 3000;
    g.RelaySettleTime_ms = 100;
    g.TurretIndexTime_ms = 2000;
    g.ColletOpenTime_ms = 700;
    g.ColletCloseTime_ms = 900;
    g.ClampDelay = 15000;
    // Port 1: spindle, coolant, PLC, turret, collet; port 2: clamp and drives.
    const int port1[][2] = {{io::kSpindleOn, 2}, {io::kSpindleFwd, 3}, {io::kCoolantA, 4},
                            {io::kCoolantB, 5}, {io::kPlcOut, 6},      {io::kTurretIndex, 7},
                            {io::kColletOpen, 8}, {io::kColletClose, 9}};
    for (const auto& [line, pin] : port1) EnableLine(config, line, pin);
    for (int bit = 0; bit < 4; ++bit) EnableLine(config, io::kClampBit0 + bit, 2 + bit, true, 2);
    EnableLine(config, io::kClampMotorOn, 6, true, 2);
    EnableLine(config, io::kClampClosed, 7, true, 2);
    EnableLine(config, io::kDriveEnable1, 8, true, 2);
    EnableLine(config, io::kDriveEnable2, 9, true, 2);
    // The clamp and the first two drives fill pins 2 to 9 of port 2, so the third drive goes to
    // port 3.
    EnableLine(config, io::kDriveEnable3, 2, true, 3);
    // Pin 11 stays free: tests that need a spindle index line enable it there and call Init.
    EnableLine(config, io::kEmergencyStop, 10);
    EnableLine(config, io::kPlcIn, 15);
    EnableLine(config, io::kClampSenseOpened, 13);
    EnableLine(config, io::kClampSenseClosed, 12);
    Init();
  }
  // The mask is derived again from the changed entry before Init, so that the flag and the mask
  // agree.
  void Disable(int line) {
    config.Line(line).Enabled = false;
    DeriveLineMask(config.Line(line), line);
    Init();
  }
  // Returns the last M word's result, so a Warning followed by an Ok ends as Ok. Any other result
  // stops at once and leaves that M word in the block. A line without M words gives Ok once it
  // parses.
  ResultCode Run(const std::string& line) {
    const ResultCode parsed = ParseBlock(line, parser);
    if (parsed != ResultCode::Ok) return parsed;
    ResultCode result = ResultCode::Ok;
    ExecutorParts parts = Parts();
    while (HasWord(block, 'M')) {
      const std::int32_t code = WordInt(block, 'M');
      const CodeHandler handler = MHandlerFor(code);
      if (handler == nullptr) return ResultCode::Unimplemented;
      problem.Set(std::to_string(code));
      result = handler(parts);
      if (result != ResultCode::Ok && result != ResultCode::Warning) return result;
      // The loop looks for an M word each time round, so without this it would run the same code
      // forever.
      DeleteWord(block, 'M');
    }
    return result;
  }
  bool Active(int line) const { return sim.OutputLineActive(line); }
  std::vector<ScriptedOperator::Record> Notices() const {
    return op.RecordsOf(ScriptedOperator::Kind::Notice);
  }
  std::vector<ScriptedOperator::Record> Questions() const {
    return op.RecordsOf(ScriptedOperator::Kind::Question);
  }
};

}  // namespace moltrane::testing
