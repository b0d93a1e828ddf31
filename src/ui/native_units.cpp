/*
 * Flips the configured unit system and rescales the stored lengths in place, in a single pass. The
 * exact lambda notes the address, old value and new value of each length it changes, and the next
 * call consults those notes. They match by address, so the same config and state objects have to
 * be passed every time.
 */
#include "ui/native_units.h"

#include <cmath>

namespace moltrane {

double RoundedToPlaces(double value, int places) {
  if (places <= 0) return value;
  const double scale = std::pow(10.0, places);
  return std::round(value * scale) / scale;
}

void NativeUnitsConversion::Convert(MachineConfig& config, MachineState& state, ModalState& modal) {
  GeneralConfig& general = config.General;
  const bool to_imperial = !general.ConfiguredAsImperial;
  auto converted = [to_imperial](double value) {
    return to_imperial ? value / kMillimetresPerInch : value * kMillimetresPerInch;
  };
  // The last conversion went the other way: a value it left untouched since goes back to what
  // it was before.
  const bool undoes_last = !last_.empty() && last_to_imperial_ != to_imperial;
  std::vector<Converted> now;
  auto exact = [&](double& value) {
    double result = converted(value);
    if (undoes_last) {
      // The comparison is deliberately exact: a value altered in any way since then is converted
      // afresh.
      for (const Converted& c : last_)
        if (c.where == &value && c.after == value) result = c.before;
    }
    now.push_back({&value, value, result});
    value = result;
  };
  // These are the decimals of the target units: with ImperialPlaces at 3, a feed of 100 mm becomes
  // 3.937.
  const int places = to_imperial ? general.ImperialPlaces : general.Metric_Places;
  auto rounded = [&](double& value) { value = RoundedToPlaces(converted(value), places); };

  for (int n = 1; n <= kMaxAxes; ++n) {
    AxisConfig& axis = config.Axis(n);
    // Angular axes hold no lengths, so they are skipped whole.
    if (!axis.IsLinear) continue;
    const auto i = static_cast<std::size_t>(n - 1);
    exact(axis.StepIncrement);
    exact(axis.Backlash);
    exact(state.MachinePosition[i]);
    exact(state.CommandedPosition[i]);
    exact(state.ProgramPosition[i]);
    rounded(axis.HomePosition);
  }
  rounded(general.Default_Feed);
  rounded(general.Home_Feed);
  rounded(modal.feed);
  CycleMemory& cycle = modal.cycle;
  for (double* length : {&cycle.x, &cycle.y, &cycle.z, &cycle.r, &cycle.q}) rounded(*length);

  general.ConfiguredAsImperial = to_imperial;
  // Replaced only now, because exact reads the previous notes throughout the pass.
  last_ = std::move(now);
  last_to_imperial_ = to_imperial;
}

}  // namespace moltrane
