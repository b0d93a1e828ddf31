#pragma once
// Which views a toolpath is seen in, by the machine: the top view (the XY plane; on a lathe Z
// across and X up) and, on a machine of three or more linear axes with an X and a Z, the side
// view (XZ). Each names its horizontal and vertical axis (1-based, 0 for none, drawn as 0).
#include <string>
#include <vector>

#include "config/machine_config.h"

namespace moltrane {

struct ToolpathView {
  std::string title;  // "Top view (XY)", "Side view (XZ)"
  int horizontal = 0, vertical = 0;
};

std::vector<ToolpathView> ToolpathViews(const MachineConfig& config);

}  // namespace moltrane
