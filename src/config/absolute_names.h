#pragma once
// Names of files the program opens again later (the configuration file at a save and at exit,
// the tool file) are kept absolute from before the first change of the current directory, so
// that opening a program in another directory never redirects them.
#include <string>

#include "config/machine_config.h"

namespace moltrane {

// The name as an absolute path against the current directory; an empty name stays empty.
std::string AbsoluteName(const std::string& name);
// The configuration file name and both tool file paths made absolute.
void MakeHeldNamesAbsolute(MachineConfig& config);

}  // namespace moltrane
