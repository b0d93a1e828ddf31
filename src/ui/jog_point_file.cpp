/*
 * Formats the machine position of the configured axes as one text line and appends such lines,
 * optionally stamped, to a file.
 */
#include "ui/jog_point_file.h"

#include <cstdio>

#include "report/text_file.h"

namespace moltrane {

std::string JogPointLine(const MachineConfig& config, const ModalState& modal, const MachineState& state) {
  std::string line;
  for (int axis = 1; axis <= config.AxisCount(); ++axis) {
    double position = state.MachinePosition[static_cast<std::size_t>(axis - 1)];
    // Only linear axes are converted; other positions are written as stored. An X at 1.5 program
    // units gives "X  1.500000 ".
    if (config.Axis(axis).IsLinear) position = ToProgramUnits(position, modal, config);
    char number[64];
    std::snprintf(number, sizeof number, "%10.6f", position);
    line += config.Axis(axis).Designator + number + " ";
  }
  return line;
}

ResultCode AppendJogPoint(const std::string& file_name, const std::string& stamp, const std::string& point,
                          ProblemText& problem) {
  // A failed stamp line returns at once, so the point is not appended without its stamp.
  if (!stamp.empty()) {
    if (ResultCode r = AppendLineToFile(file_name, ";" + stamp, problem); r != ResultCode::Ok) return r;
  }
  return AppendLineToFile(file_name, point, problem);
}

}  // namespace moltrane
