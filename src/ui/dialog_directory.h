#pragma once
// Where a file dialog starts: the working program directory (`ListDir`) when it is absolute and
// holds files, else the program's own directory.
#include <string>

#include "config/machine_config.h"

namespace moltrane {

std::string DialogDirectory(const MachineConfig& config);

}  // namespace moltrane
