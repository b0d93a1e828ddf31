#pragma once
// The block executor with its parts for one test, on a motion that records every move it is
// asked for and puts the machine where the move would have taken it.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "config/machine_config.h"
#include "gcode/block_executor.h"
#include "gcode/block_parser.h"
#include "gcode/block_words.h"
#include "platform/console.h"
#include "platform/wall_clock.h"
#include "platform/keys.h"
#include "report/box_run_control.h"
#include "support/recording_spindle.h"
#include "support/scripted_operator.h"

namespace moltrane::testing {

struct RecordedMove {
  MoveKind kind;
  AxisReals target;  // program coordinates
};

// The offsets come through a function and are asked for at each move that lands, since a line may
// select another tool or fixture between two moves.
class RecordingMotion final : public HandlerMotion {
 public:
  RecordingMotion(MachineState& state, std::function<AxisReals()> offsets)
      : state_(state), offsets_(std::move(offsets)) {}

  // The move is noted before its outcome is decided, so a failing move is counted but leaves the
  // position as it was. A probe move with a contact function set stops at the contact and returns
  // before fail_at is looked at. As the list is not empty here, a fail_at of 0 matches no move.
  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) override {
    moves.push_back({KindOfFlags(flags), target});
    if (probe_contact && KindOfFlags(flags) == MoveKind::Probe) {
      AxisReals reached = probe_contact(target);
      Reach(reached);
      return ResultCode::Ok;
    }
    if (fail_at == static_cast<int>(moves.size())) return ResultCode::Problem;
    Reach(target);
    return ResultCode::Ok;
  }
  // An arc does not change the position: its entry in moves shows where the program stood at the
  // start, and the request itself is kept in arcs.
  ResultCode MoveArc(const ArcRequest& request) override {
    arcs.push_back(request);
    moves.push_back({MoveKind::Arc, state_.ProgramPosition});
    return ResultCode::Ok;
  }
  // Advancing at each reading is what lets a loop that waits on the clock come to an end. The hook
  // runs after the step, so it sees the time about to be returned and can act at a chosen moment.
  double ReadSeconds() override {
    seconds += 0.0001;
    if (on_read) on_read();
    return seconds;
  }
  void ReadInputs() override { ++input_reads; }
  bool LineActive(int line) override { return active[static_cast<std::size_t>(line)]; }
  void SetLine(int line, bool on) override { lines.emplace_back(line, on); }
  ResultCode MeasureSpindle() override {
    ++spindle_measures;
    return ResultCode::Ok;
  }

  std::vector<RecordedMove> moves;
  std::vector<ArcRequest> arcs;
  std::vector<std::pair<int, bool>> lines;
  // Indexed by the line number itself, hence the extra entry for the highest number.
  std::array<bool, kIoLineCount + 1> active{};
  double seconds = 0;
  int input_reads = 0;
  int spindle_measures = 0;
  std::function<void()> on_read;
  int fail_at = 0;  // the move (1, 2, ...) that fails with a problem
  // Where a probe move stops, given its target; empty: it reaches the target.
  std::function<AxisReals(const AxisReals&)> probe_contact;

 private:
  // Program position is machine position plus offset, so the offset is taken off here: program 1
  // with an offset of -1 puts the machine at 2.
  void Reach(const AxisReals& program) {
    const AxisReals offset = offsets_();
    for (int i = 0; i < kMaxAxes; ++i) {
      state_.MachinePosition[i] = program[i] - offset[i];
      state_.CommandedPosition[i] = state_.MachinePosition[i];
      state_.ProgramPosition[i] = program[i];
    }
  }
  MachineState& state_;
  std::function<AxisReals()> offsets_;
};

// Axes named by `letters` (lower case: rotary), step 0.0001, on an inch machine.
inline MachineConfig ConfigWithAxes(std::string_view letters, MachineType type = MachineType::MillDrill) {
  MachineConfig config;
  config.General.NumberOfAxes = static_cast<std::int16_t>(letters.size());
  config.General.ConfiguredAsImperial = true;
  config.General.machine_type = type;
  for (std::size_t n = 0; n < letters.size(); ++n) {
    AxisConfig& axis = config.Axes[n];
    const char c = letters[n];
    axis.IsLinear = !(c >= 'a' && c <= 'z');
    // The designator is stored in upper case either way; "Xa" gives a linear X and a rotary A.
    axis.Designator = std::string(1, static_cast<char>(axis.IsLinear ? c : c - 'a' + 'A'));
    axis.StepIncrement = 0.0001;
  }
  return config;
}

// Program flow that records the codes it is asked for; each is done at once.
class RecordingFlow final : public ProgramFlow {
 public:
  ResultCode Jump(Block&) override { return Record("M97"); }
  ResultCode Call(Block&, bool m60) override { return Record(m60 ? "M60" : "M98"); }
  ResultCode Return(bool m62) override { return Record(m62 ? "M62" : "M99"); }
  ResultCode RewindAtEnd() override { return Record("rewind"); }
  std::vector<std::string> calls;

 private:
  ResultCode Record(const char* what) {
    calls.emplace_back(what);
    return ResultCode::Ok;
  }
};

// The members refer to one another: motion keeps a reference to state, and its offset function
// captures this. A copy would go on using the first fixture, so build it where it is used. The
// config has to stay declared ahead of modal, which is made from it during construction.
struct ExecutorFixture {
  explicit ExecutorFixture(MachineConfig machine = ConfigWithAxes("XYZ"))
      : config(std::move(machine)), modal(ModalState::Initial(config)) {
    InstallDefaultCodeHooks(hooks, config);
  }

  // A line that does not parse is returned at once and not executed. The block stays filled
  // afterwards, so a test can look at the words left in it.
  ResultCode Run(std::string_view line) {
    ParserParts parser{block, vars, op, reporter, problem, state.Execute_Slash};
    if (ResultCode r = ParseBlock(line, parser); r != ResultCode::Ok) return r;
    return ExecuteBlock(parts);
  }
  // Runs every line; the result of the first that is not Ok (Ok when all are).
  ResultCode RunAll(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines)
      if (ResultCode r = Run(line); r != ResultCode::Ok) return r;
    return ResultCode::Ok;
  }
  // Sets the three positions alike, which suits a machine with no offset in use. Axes beyond the
  // list keep their values.
  void At(std::initializer_list<double> position) {
    std::size_t i = 0;
    for (double v : position) {
      state.MachinePosition[i] = state.CommandedPosition[i] = state.ProgramPosition[i] = v;
      ++i;
    }
  }
  // "rapid 0 0 1|feed 1 1 -0.5": every move as kind and target of the configured axes.
  std::string Moves() const {
    std::string out;
    for (const RecordedMove& m : motion.moves) {
      if (!out.empty()) out += '|';
      out += MoveKindName(m.kind);
      for (int i = 0; i < config.AxisCount(); ++i) {
        char text[32];
        // Values within 5e-10 of zero print as plain 0, so rounding noise and a negative zero do
        // not spoil a comparison of texts.
        std::snprintf(text, sizeof text, " %g", std::abs(m.target[i]) < 5e-10 ? 0.0 : m.target[i]);
        out += text;
      }
    }
    return out;
  }

  MachineConfig config;
  MachineState state;
  ModalState modal;
  RunState run;
  ToolTable tools;
  FixtureTable fixtures;
  MotionState motion_state;
  Block block;
  UserVariables vars;
  ScriptedOperator op;
  MemoryConsole console;
  Reporter reporter{console};
  ProblemText problem;
  ShutdownRequest shutdown;
  FixedWallClock clock{DateTime{2005, 3, 12, 14, 5, 9, 33}};
  CodeHooks hooks;
  // The function names parts, which is constructed later; this works because it is called during a
  // move and not while the fixture is being built.
  RecordingMotion motion{state, [this] { return OffsetsInUse(parts); }};
  RecordingSpindle spindle;
  BoxRunControl control{op, shutdown};
  RecordingFlow flow;
  ExecutorParts parts{block,   config,   state,   modal, run,     tools,    fixtures, motion_state, motion,
                      spindle, op,       control, flow,  problem, reporter, shutdown, clock,        hooks};
};

}  // namespace moltrane::testing
