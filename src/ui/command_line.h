#pragma once
// The command line: switches are compared in upper case; unknown arguments are ignored.
#include <string>
#include <vector>

#include "report/reporter.h"

namespace moltrane {

struct StartupSwitches {
  bool TraceEnabled = false;       // -DEBUG
  bool forced_monochrome = false;  // -M
  bool preload_requested = false;  // -RUN name
  std::string preload_file;
  bool tool_file_requested = false;  // -TOOLS name
  std::string tool_file;
  bool no_position_save = false;  // -NOPOS
  bool quick_start = false;       // -QUICK
  bool check_only = false;        // -CHECK: start-up and shut-down, nothing between
  bool force_simulator = false;   // -SIM
  bool help = false;              // --help
  bool version = false;           // --version
};

// True when -DEBUG is among the arguments, whatever its case or place.
bool HasDebugSwitch(const std::vector<std::string>& args);

// Examines every argument in order. An argument ending in ".INI" names the configuration file
// (reported on the console and traced); each switch writes its trace line.
void ExamineArguments(const std::vector<std::string>& args, StartupSwitches& switches,
                      std::string& config_file_name, Reporter& reporter);

// The default configuration file: the program's own directory and name, extension ".INI".
std::string DefaultConfigFileName(const std::string& program_path);

extern const char* const kUsageText;

}  // namespace moltrane
