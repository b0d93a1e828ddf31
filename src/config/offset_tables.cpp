#include "config/offset_tables.h"

namespace moltrane {

namespace {

// Adds an entry's offsets, in native units: linear axes converted from the entry's units.
void AddOffsets(const MachineConfig& config, const OffsetEntry& entry,
                std::array<double, kMaxAxes>& program) {
  const bool inch = entry.ImperialMeasure;
  const bool configured_as_imperial = config.General.ConfiguredAsImperial;
  if (inch == configured_as_imperial) {
    for (std::size_t i = 0; i < kMaxAxes; ++i) program[i] += entry.Offset[i];
    return;
  }
  for (int axis = 1; axis <= kMaxAxes; ++axis) {
    const auto i = static_cast<std::size_t>(axis - 1);
    const double offset = entry.Offset[i];
    program[i] += config.Axis(axis).IsLinear ? FromUnits(offset, inch, configured_as_imperial) : offset;
  }
}

// The rule itself, for any units: the fixture's offsets added, then the tool's. Out of line, so
// that the usual cases in OffsetPositions stay short.
[[gnu::noinline]] std::array<double, kMaxAxes> ConvertedPositions(const MachineConfig& config,
                                                                  const std::array<double, kMaxAxes>& machine,
                                                                  const OffsetEntry* fixture,
                                                                  const OffsetEntry* tool) {
  std::array<double, kMaxAxes> program = machine;
  if (fixture != nullptr) AddOffsets(config, *fixture, program);
  if (tool != nullptr) AddOffsets(config, *tool, program);
  return program;
}

}  // namespace

std::array<double, kMaxAxes> OffsetPositions(const MachineConfig& config,
                                             const std::array<double, kMaxAxes>& machine,
                                             const ModalState& modal, const ToolTable& tools,
                                             const FixtureTable& fixtures) {
  // Added one after the other, fixture first, as the positions have always been summed. An entry
  // not in use adds nothing, not even a zero, which would turn a -0 into 0.
  const OffsetEntry* fixture = modal.fixture_in_use >= 1 && modal.fixture_in_use <= kFixtureCount
                                   ? &fixtures.Entry(modal.fixture_in_use)
                                   : nullptr;
  const OffsetEntry* tool =
      modal.tool_in_use >= 1 && modal.tool_in_use <= kToolCount ? &tools.Entry(modal.tool_in_use) : nullptr;
  // Every move asks this twice and every G word once more, mostly with no entry in use or with a
  // fixture and a tool that are both kept in the machine's units: the latter sums each axis in
  // one pass.
  if (fixture == nullptr && tool == nullptr) return machine;
  const bool native = config.General.ConfiguredAsImperial;
  if (fixture == nullptr || tool == nullptr || fixture->ImperialMeasure != native ||
      tool->ImperialMeasure != native) {
    return ConvertedPositions(config, machine, fixture, tool);
  }
  std::array<double, kMaxAxes> program;
  for (std::size_t i = 0; i < kMaxAxes; ++i) program[i] = (machine[i] + fixture->Offset[i]) + tool->Offset[i];
  return program;
}

void ApplyOffsets(const MachineConfig& config, MachineState& state, const ModalState& modal,
                  const ToolTable& tools, const FixtureTable& fixtures) {
  state.ProgramPosition = OffsetPositions(config, state.MachinePosition, modal, tools, fixtures);
}

ResultCode SelectTool(int number, OffsetParts& parts, ProblemText& problem) {
  if (number < 0 || number > kToolCount) {
    problem.Set("Tool number " + std::to_string(number) + " is out of range");
    return ResultCode::Problem;
  }
  parts.modal.tool_in_use = static_cast<std::int16_t>(number);
  ApplyOffsets(parts);
  return ResultCode::Ok;
}

void ClearTools(ToolTable& tools, const ModalState& modal) {
  tools.Clear(modal.WorkInImperialSystem);
}

void ClearFixtures(FixtureTable& fixtures, const ModalState& modal) {
  fixtures.Clear(modal.WorkInImperialSystem);
}

}  // namespace moltrane
