#pragma once
// The command line: switches are compared in upper case; unknown arguments are ignored.
#include <cstdint>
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
  bool key_check = false;         // -KEYS: the start-up of -CHECK, then the key check screen
  // -VERIFY PROGRAM, -SIMULATE PROGRAM [-MOVES FILE], either with [-PLOT FILE]: a run without
  // the desktop.
  enum class Headless : std::uint8_t { None, Verify, Simulate };
  Headless headless = Headless::None;
  std::string headless_program;  // "-": standard input
  std::string moves_file;
  std::string plot_file;
  bool headless_misused = false;  // a mode without its program, both modes, -MOVES or -PLOT without a file
  bool help = false;              // --help
  bool version = false;           // --version
};

// True when -DEBUG is among the arguments, whatever its case or place.
bool HasDebugSwitch(const std::vector<std::string>& args);
// True when -VERIFY or -SIMULATE is among the arguments: the machine then gets the headless
// operator before anything else runs.
bool HasHeadlessSwitch(const std::vector<std::string>& args);

// Examines every argument in order. An argument ending in ".INI" names the configuration file
// (reported on the console and traced); each switch writes its trace line.
void ExamineArguments(const std::vector<std::string>& args, StartupSwitches& switches,
                      std::string& config_file_name, Reporter& reporter);

// The default configuration file: the program's own name with the extension ".INI", in the
// current folder when a file of that name is there, else in the program's own directory.
std::string DefaultConfigFileName(const std::string& program_path);

extern const char* const kUsageText;

}  // namespace moltrane
