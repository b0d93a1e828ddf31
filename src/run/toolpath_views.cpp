/*
 * Chooses the views from the machine type, the axis letters and the number of linear axes, with
 * the top view first.
 */
#include "run/toolpath_views.h"

namespace moltrane {

namespace {

std::string Letter(const MachineConfig& config, int axis) {
  return axis == 0 ? std::string("-") : config.Axis(axis).Designator;
}

}  // namespace

std::vector<ToolpathView> ToolpathViews(const MachineConfig& config) {
  const bool lathe =
      config.General.machine_type == MachineType::LatheR || config.General.machine_type == MachineType::LatheD;
  // An axis by its letter, else the one in its usual place when the machine has that many.
  const auto axis = [&](char letter, int otherwise) {
    // On a one-axis machine without a Y, the Y falls back to place 2, which does not exist, and
    // gives 0.
    const int found = config.AxisByLetter(letter);
    return found != 0 ? found : (otherwise <= config.AxisCount() ? otherwise : 0);
  };
  int linear = 0;
  for (int a = 1; a <= config.AxisCount(); ++a) linear += config.Axis(a).IsLinear ? 1 : 0;
  std::vector<ToolpathView> views;
  const auto add = [&](const char* title, int h, int v) {
    views.push_back({std::string(title) + " (" + Letter(config, h) + Letter(config, v) + ")", h, v});
  };
  if (lathe) {
    add("Top view", axis('Z', 2), axis('X', 1));
  } else {
    add("Top view", axis('X', 1), axis('Y', 2));
    // No fallback to the usual places here: without both letters there is no side view.
    if (linear >= 3 && config.AxisByLetter('X') != 0 && config.AxisByLetter('Z') != 0)
      add("Side view", config.AxisByLetter('X'), config.AxisByLetter('Z'));
  }
  return views;
}

}  // namespace moltrane
