// G92 (set coordinates) and G28 (home): the two handlers that redefine where the machine is.
#include <cctype>

#include "gcode/block_words.h"
#include "gcode/g_handlers.h"
#include "motion/dry_estimate.h"

namespace moltrane {

namespace {

// Multiplied by HomeDirection this is a target coordinate, not a distance from the present
// position: direction -1 approaches toward -1000 and backs off toward +1000.
constexpr double kHomeTravel = 1000;

// The active offset entry takes the wanted program position for every axis with a word. When
// the entry changes its unit flag, its other axes are converted too, so they keep their length.
void SetOffsetEntry(ExecutorParts& parts, OffsetEntry& entry) {
  AxisReals wanted = parts.state.ProgramPosition;
  AxisTargets(parts, wanted);
  const MachineConfig& config = parts.config;
  const bool program_inch = parts.modal.WorkInImperialSystem;
  for (int axis = 1; axis <= config.AxisCount(); ++axis) {
    const AxisConfig& a = config.Axis(axis);
    const auto i = static_cast<std::size_t>(axis - 1);
    // An axis without a designator gets '\0' and so matches no word. The cast to unsigned char is
    // needed because toupper is undefined for negative values.
    const char letter = a.Designator.empty() ? '\0' : static_cast<char>(std::toupper(
                                                       static_cast<unsigned char>(a.Designator[0])));
    if (letter != '\0' && HasWord(parts.block, letter)) {
      // The offset is what must be added to the machine position to read the wanted value: wanted
      // 0 at machine position 5 stores -5.
      const double native = wanted[i] - parts.state.MachinePosition[i];
      entry.Offset[i] = a.IsLinear ? ToProgramUnits(native, parts.modal, config) : native;
    } else if (a.IsLinear && entry.ImperialMeasure != program_inch) {
      // Goes through native units: on a metric machine a stored 25.4 mm becomes 1 when the program
      // works in inches. Axes that are not linear hold no length and are left alone.
      const double native = FromUnits(entry.Offset[i], entry.ImperialMeasure, config.General.ConfiguredAsImperial);
      entry.Offset[i] = ToProgramUnits(native, parts.modal, config);
    }
  }
  // Set only after the loop, which needs the old flag to convert each remaining axis.
  entry.ImperialMeasure = program_inch;
}

}  // namespace

// What is redefined depends on what is in use: the tool's entry, the fixture's entry, or with
// neither the machine position itself. With both in use neither entry is written.
ResultCode SetCoordinates(ExecutorParts& parts) {
  const bool tool = parts.modal.tool_in_use >= 1 && parts.modal.tool_in_use <= kToolCount;
  const bool fixture = parts.modal.fixture_in_use >= 1 && parts.modal.fixture_in_use <= kFixtureCount;
  if (!tool && !fixture) {
    AxisTargets(parts, parts.state.MachinePosition);
    // The commanded position follows, so that the redefinition leaves no difference between the
    // two.
    parts.state.CommandedPosition = parts.state.MachinePosition;
  } else if (tool && !fixture) {
    SetOffsetEntry(parts, parts.tools.Entry(parts.modal.tool_in_use));
  } else if (fixture && !tool) {
    SetOffsetEntry(parts, parts.fixtures.Entry(parts.modal.fixture_in_use));
  }
  ApplyOffsets(parts);
  return ResultCode::Ok;
}

// Homes in two moves: toward the switches, then back off them, after which the axes take their
// configured home positions. A failed move returns early, before any position is redefined.
ResultCode Home(ExecutorParts& parts) {
  if (FeedWord(parts) != ResultCode::Ok) {
    parts.problem.Set("Zero or negative feedrate");
    return ResultCode::Problem;
  }
  const MachineConfig& config = parts.config;
  // Axes without a home switch keep this value as their target.
  AxisReals target = parts.state.ProgramPosition;
  std::array<bool, kMaxAxes> homed{};
  bool any = false, approach = false;
  parts.motion.ReadInputs();
  for (int axis = 1; axis <= config.AxisCount(); ++axis) {
    // The switch lines are numbered consecutively, so axis 3 uses kHomeSwitch1 + 2.
    const int line = io::kHomeSwitch1 + axis - 1;
    if (!config.Line(line).Enabled) continue;
    const auto i = static_cast<std::size_t>(axis - 1);
    // Marked before the switch is tested, so an axis already on its switch still backs off and
    // gets its home position.
    homed[i] = any = true;
    // Dry verification moves nothing: the switch it reads is where the machine stands.
    const bool on_switch = parts.run.DryVerify()
                               ? StepsToHomeSwitch(config.Axis(axis), parts.state.MachinePosition[i]) <= 0
                               : parts.motion.LineActive(line);
    if (on_switch) continue;  // on its switch already: only the back-off
    target[i] = kHomeTravel * config.Axis(axis).HomeDirection;
    approach = true;
  }
  if (!any) {
    parts.problem.Set("No axes with home switches defined.");
    return ResultCode::Problem;
  }
  if (approach) {
    parts.motion_state.HomeExpectedActive.fill(true);
    if (ResultCode r = parts.motion.MoveTo(target, move_flags::kHoming); r != ResultCode::Ok) return r;
  }
  target = parts.state.ProgramPosition;
  for (int axis = 1; axis <= config.AxisCount(); ++axis) {
    const auto i = static_cast<std::size_t>(axis - 1);
    if (homed[i]) target[i] = -kHomeTravel * config.Axis(axis).HomeDirection;
  }
  // Must change before the second move: the approach looked for active switches, the back-off
  // looks for released ones.
  parts.motion_state.HomeExpectedActive.fill(false);
  if (ResultCode r = parts.motion.MoveTo(target, move_flags::kHoming); r != ResultCode::Ok) return r;
  for (int axis = 1; axis <= config.AxisCount(); ++axis) {
    const auto i = static_cast<std::size_t>(axis - 1);
    if (!homed[i]) continue;
    parts.state.MachinePosition[i] = config.Axis(axis).HomePosition;
    parts.state.CommandedPosition[i] = config.Axis(axis).HomePosition;
  }
  ApplyOffsets(parts);
  parts.op.RefreshStatus();
  return ResultCode::Ok;
}

}  // namespace moltrane
