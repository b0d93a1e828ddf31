#include "config/offset_tables.h"

namespace moltrane {

namespace {

double OffsetInNativeUnits(const MachineConfig& config, const OffsetEntry& entry, int axis) {
  const double offset = entry.Offset[static_cast<std::size_t>(axis - 1)];
  if (!config.Axis(axis).IsLinear) return offset;
  return FromUnits(offset, entry.ImperialMeasure, config.General.ConfiguredAsImperial);
}

}  // namespace

void ApplyOffsets(const MachineConfig& config, MachineState& state, const ModalState& modal,
                  const ToolTable& tools, const FixtureTable& fixtures) {
  const bool has_fixture = modal.fixture_in_use >= 1 && modal.fixture_in_use <= kFixtureCount;
  const bool has_tool = modal.tool_in_use >= 1 && modal.tool_in_use <= kToolCount;
  for (int axis = 1; axis <= kMaxAxes; ++axis) {
    const auto i = static_cast<std::size_t>(axis - 1);
    double position = state.MachinePosition[i];
    if (has_fixture) {
      position += OffsetInNativeUnits(config, fixtures.Entry(modal.fixture_in_use), axis);
    }
    if (has_tool) position += OffsetInNativeUnits(config, tools.Entry(modal.tool_in_use), axis);
    state.ProgramPosition[i] = position;
  }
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
