/*
 * Reads and changes the jog increment chosen for an axis. Imperial and metric increments have
 * separate tables, each with one 1-based index per axis into its elements. Reading clamps the
 * index, so a stored value out of range still selects an element.
 */
#include "ui/jog_increment.h"

#include <algorithm>
#include <cstdio>

namespace moltrane {

namespace {
constexpr char kDegreeSign = '\xF8';  // code page 437

std::int16_t& IndexOf(JogUnitTable& table, int axis) { return table.AxisIndex[static_cast<std::size_t>(axis - 1)]; }
}  // namespace

JogUnitTable& JogTable(JogIncrements& jog, bool imperial) { return imperial ? jog.Imperial : jog.Metric; }
const JogUnitTable& JogTable(const JogIncrements& jog, bool imperial) { return imperial ? jog.Imperial : jog.Metric; }

int IncrementIndex(const MachineConfig& config, int axis, bool imperial) {
  const int index = JogTable(config.Jog, imperial).AxisIndex[static_cast<std::size_t>(axis - 1)];
  return std::clamp(index, 1, kJogElements);
}

double JogIncrement(const MachineConfig& config, int axis, bool imperial) {
  const double element =
      JogTable(config.Jog, imperial).Element[static_cast<std::size_t>(IncrementIndex(config, axis, imperial) - 1)];
  // Rotary increments are never converted. With a metric configuration, an element of 0.1 from the
  // imperial table becomes 0.1 * 25.4 = 2.54.
  if (!config.Axis(axis).IsLinear || imperial == config.General.ConfiguredAsImperial) return element;
  return config.General.ConfiguredAsImperial ? element / kMillimetresPerInch : element * kMillimetresPerInch;
}

std::string JogIncrementText(const MachineConfig& config, int axis, bool imperial) {
  // The text shows the element in its own table's units, without the conversion JogIncrement
  // makes.
  const double element =
      JogTable(config.Jog, imperial).Element[static_cast<std::size_t>(IncrementIndex(config, axis, imperial) - 1)];
  char number[32];
  std::snprintf(number, sizeof number, "%.4g", element);
  if (!config.Axis(axis).IsLinear) return std::string(number) + kDegreeSign;
  return std::string(number) + (imperial ? " in." : " mm.");
}

void StepIncrementIndex(MachineConfig& config, int axis, bool imperial, int step) {
  std::int16_t& index = IndexOf(JogTable(config.Jog, imperial), axis);
  // Stops at both ends instead of wrapping round.
  index = static_cast<std::int16_t>(std::clamp(index + step, 1, kJogElements));
}

void SelectIncrement(MachineConfig& config, int axis, bool imperial, int index) {
  // Stored without clamping; IncrementIndex limits it when it is read.
  const auto value = static_cast<std::int16_t>(index);
  const bool units = config.General.SyncUnitIndices;
  IndexOf(JogTable(config.Jog, imperial), axis) = value;
  // With both switches on, the index goes to every configured axis in both tables.
  if (config.General.SyncAxisIndices) {
    for (int other = 1; other <= config.AxisCount(); ++other) {
      IndexOf(JogTable(config.Jog, imperial), other) = value;
      if (units) IndexOf(JogTable(config.Jog, !imperial), other) = value;
    }
  } else if (units) {
    IndexOf(JogTable(config.Jog, !imperial), axis) = value;
  }
}

}  // namespace moltrane
