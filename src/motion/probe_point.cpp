/*
 * Builds the text for one contact point axis by axis and adds no line break; X at 1.5 gives " X
 * 1.500000".
 */
#include "motion/probe_point.h"

#include <cstdio>

namespace moltrane {

std::string ProbePointLine(const MachineConfig& config, const AxisReals& program_position) {
  std::string line;
  for (int i = 0; i < config.AxisCount(); ++i) {
    char field[64];
    std::snprintf(field, sizeof field, " %c %9.6f", config.Axes[i].Letter(), program_position[i]);
    line += field;
  }
  return line;
}

}  // namespace moltrane
