#include "gcode/block_words.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "gcode/number_text.h"

namespace moltrane {

namespace {
// The F word taken; out of line, so that the many blocks without one pay for no more than the
// look for it.
[[gnu::noinline]] ResultCode TakeFeedWord(ExecutorParts& parts, double f) {
  if (!(f > 0)) {
    parts.problem.Set("Zero or negative feedrate");
    return ResultCode::Problem;
  }
  // An inverse-time F is the number of moves a minute, which the units do not change.
  const bool inverse_time = parts.modal.feed_mode == FeedMode::InverseTime;
  parts.modal.feed = inverse_time ? f : ToNativeUnits(f, parts.modal, parts.config);
  DeleteWord(parts.block, 'F');
  parts.op.RefreshStatus();
  return ResultCode::Ok;
}
}  // namespace

ResultCode FeedWord(ExecutorParts& parts) {
  const int word = WordIndex(parts.block, 'F');
  if (word == 0) return ResultCode::Ok;
  return TakeFeedWord(parts, parts.block.words[static_cast<std::size_t>(word - 1)].number);
}

ResultCode SpeedWord(ExecutorParts& parts) {
  if (!HasWord(parts.block, 'S')) return ResultCode::Ok;
  parts.modal.spindle_speed = WordReal(parts.block, 'S');
  DeleteWord(parts.block, 'S');
  const ResultCode result = parts.spindle.ApplySpeed(parts.problem);
  parts.op.RefreshStatus();
  return result;
}

void AxisTargets(const ExecutorParts& parts, AxisReals& target, bool incremental) {
  const MachineConfig& config = parts.config;
  const Block& block = parts.block;
  // What is the same for every axis is settled once, before the walk over the axes.
  const bool halve_x = !incremental && config.General.machine_type == MachineType::LatheD;
  const int count = config.AxisCount();
  for (int axis = 1; axis <= count; ++axis) {
    const AxisConfig& a = config.Axis(axis);
    if (a.Designator.empty()) continue;
    // The slot folds the designator's case as the word lookups do, so it needs no upper-casing
    // of its own.
    const char designator = a.Designator[0];
    const int slot = LetterSlot(designator);
    const int word = slot >= 0 ? block.first_words[static_cast<std::size_t>(slot)]
                               : SearchWordIndex(block, designator);
    if (word == 0) continue;
    double value = block.words[static_cast<std::size_t>(word - 1)].number;
    if (a.IsLinear) value = ToNativeUnits(value, parts.modal, config);
    double& t = target[static_cast<std::size_t>(axis - 1)];
    if (incremental) {
      t += value;
    } else {
      if (halve_x && slot == LetterSlot('X')) value /= 2;
      t = value;
    }
  }
}

AxisReals OffsetsInUse(const ExecutorParts& parts) {
  if (parts.modal.tool_in_use == 0 && parts.modal.fixture_in_use == 0) return {};  // every move asks
  return OffsetPositions(parts.config, AxisReals{}, parts.modal, parts.tools, parts.fixtures);
}

void ApplyOffsets(ExecutorParts& parts) {
  moltrane::ApplyOffsets(parts.config, parts.state, parts.modal, parts.tools, parts.fixtures);
}

void ProgramFromCommanded(ExecutorParts& parts) {
  const AxisReals offset = OffsetsInUse(parts);
  for (int i = 0; i < kMaxAxes; ++i)
    parts.state.ProgramPosition[i] = parts.state.CommandedPosition[i] + offset[i];
}

namespace {
double IntoTurn(double degrees) {
  while (degrees >= 360) degrees -= 360;
  while (degrees < 0) degrees += 360;
  return degrees;
}
}  // namespace

void BringRotaryIntoRange(ExecutorParts& parts) {
  if (parts.modal.incremental) return;
  bool treated = false;
  for (int axis = 1; axis <= parts.config.AxisCount(); ++axis) {
    const AxisConfig& a = parts.config.Axis(axis);
    if (a.IsLinear) continue;
    treated = true;
    const auto i = static_cast<std::size_t>(axis - 1);
    double& machine = parts.state.MachinePosition[i];
    double& commanded = parts.state.CommandedPosition[i];
    machine = IntoTurn(machine);
    commanded = IntoTurn(commanded);
    const double s = a.StepIncrement;
    // A position just below a full turn and one just above zero are the same place: keep the
    // machine on the side the commanded position is on, so no move goes the long way round.
    if (commanded < s && machine > 360 - s) machine -= 360;
    else if (commanded > 360 - s && machine < s) machine += 360;
  }
  if (!treated) return;
  ProgramFromCommanded(parts);
  parts.op.RefreshStatus();
}

char DialectLetter(const std::string& setting, char fallback) {
  if (setting.empty()) return fallback;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(setting[0])));
}

std::int32_t DwellMs(const Block& block, char letter, bool in_ms) {
  // A time longer than the count holds is cut to the longest it holds, as WordInt cuts.
  constexpr double kMost = std::numeric_limits<std::int32_t>::max();
  const double ms = in_ms ? std::fabs(static_cast<double>(WordInt(block, letter)))
                          : std::fabs(std::nearbyint(WordReal(block, letter) * 1000));
  return static_cast<std::int32_t>(std::min(ms, kMost));
}

}  // namespace moltrane

namespace moltrane {

void WaitMs(ExecutorParts& parts, std::int32_t ms) {
  if (ms <= 0) return;
  if (parts.run.DryVerify()) {
    parts.run.estimated_run_time_s += ms / 1000.0;
    return;
  }
  parts.motion.DelayMs(ms, parts.shutdown);
}

std::string LessThanAStep(char letter) {
  return std::string(1, letter) + " word is less than one step of the axis.";
}

ResultCode FeedOrFail(ExecutorParts& parts) {
  if (FeedWord(parts) == ResultCode::Ok) return ResultCode::Ok;
  parts.problem.Set("Zero or negative feedrate");
  return ResultCode::Problem;
}

}  // namespace moltrane
