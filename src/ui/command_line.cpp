/*
 * Reads the command line into StartupSwitches and finds the configuration file to use when none is
 * named. ExamineArguments walks the list once, from left to right, and only records what was
 * asked: a misused headless switch sets a flag and stops nothing. The two Has... functions scan
 * the same list on their own and change nothing, so they can be called before it. Comparisons are
 * made on an upper-case copy, while file names are kept as typed.
 */
#include "ui/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace moltrane {

namespace {

constexpr std::size_t kMaxSwitchFileName = 80;

std::string Upper(std::string text) {
  // The lambda takes an unsigned char because toupper is undefined for negative values, which a
  // plain char can hold for letters outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

bool EndsWithIni(const std::string& upper) {
  // The length test comes first: size() is unsigned, so for a shorter text size() - 4 would wrap
  // round to a huge position.
  return upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".INI") == 0;
}

// The name keeps the case it was typed in (Linux file names are case-sensitive); the prefixes
// are recognised in upper case.
std::string ConfigNameFromArgument(const std::string& arg) {
  // The dash goes first, then the three letters: "-INImill.ini" becomes "INImill.ini" and then
  // "mill.ini".
  std::string name = arg;
  if (!name.empty() && name[0] == '-') name.erase(0, 1);
  if (Upper(name.substr(0, 3)) == "INI") name.erase(0, 3);
  return name;
}

}  // namespace

const char* const kUsageText =
    "Usage: moltrane [CONFIG.INI] [switches]\n"
    "\n"
    "  CONFIG.INI     the configuration file (default: moltrane.INI in the current folder,\n"
    "                 else beside the program)\n"
    "  -DEBUG         write the trace file DEBUG.TXT in the current folder\n"
    "  -M             monochrome menus\n"
    "  -TOOLS file    load this tool and fixture offset file at start-up\n"
    "  -RUN file      load this program and start piecework production on it\n"
    "  -NOPOS         do not save the machine position at exit\n"
    "  -QUICK         skip the closing pause of the start-up report\n"
    "  -CHECK         run start-up and shut-down only; exit 0 when the configuration\n"
    "                 loaded, 2 when it did not\n"
    "  -KEYS          as -CHECK, with a screen between start-up and shut-down that names\n"
    "                 each key pressed and shows the characters and colours; Alt+X leaves\n"
    "  -SIM           drive the simulated machine whatever the configuration names\n"
    "  -VERIFY prog   dry-verify the program without the desktop and print the estimate\n"
    "  -SIMULATE prog run the program once on the simulated machine and print where it went\n"
    "  -MOVES file    with -SIMULATE: write every move to this CSV file\n"
    "  -PLOT file     with -VERIFY or -SIMULATE: draw the toolpath as an SVG file\n"
    "                 (prog \"-\" reads standard input; exit 0 at the program end, 1 when\n"
    "                 the run stopped, 2 for a bad command line or configuration)\n"
    "  --help         this text\n"
    "  --version      the version\n"
    "\n"
    "Switches are not case-sensitive.\n";

bool HasDebugSwitch(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& arg) { return Upper(arg) == "-DEBUG"; });
}

bool HasHeadlessSwitch(const std::vector<std::string>& args) {
  // Matches the switch alone, even when no program follows it; ExamineArguments is what flags that
  // case.
  return std::any_of(args.begin(), args.end(), [](const std::string& arg) {
    const std::string upper = Upper(arg);
    return upper == "-VERIFY" || upper == "-SIMULATE";
  });
}

void ExamineArguments(const std::vector<std::string>& args, StartupSwitches& switches,
                      std::string& config_file_name, Reporter& reporter) {
  // An index is used rather than a range loop because some switches take the next argument and
  // step over it with ++i.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string upper = Upper(args[i]);
    // The bounds test guards the access after it. An empty next argument counts as missing.
    const bool has_next = i + 1 < args.size() && !args[i + 1].empty();
    // Tested ahead of the switches, so the ending decides whatever the argument begins with. When
    // several arguments end this way, the last one names the file.
    if (EndsWithIni(upper)) {
      config_file_name = ConfigNameFromArgument(args[i]);
      reporter.ReportLine("Initializing Moltrane from file: " + config_file_name);
    } else if (upper == "-DEBUG") {
      switches.TraceEnabled = true;
    } else if (upper == "-M") {
      switches.forced_monochrome = true;
      reporter.Trace("Using forced monochrome mode switch (-M)");
    } else if (upper == "-TOOLS" && has_next) {
      // has_next is part of the condition, so a -TOOLS at the end of the line matches no branch
      // and is ignored like an unknown argument.
      switches.tool_file_requested = true;
      // A name longer than 80 characters is cut without a message.
      switches.tool_file = args[i + 1].substr(0, kMaxSwitchFileName);
      reporter.Trace("Using tool offset load switch (-TOOLS " + switches.tool_file + ")");
    } else if (upper == "-RUN" && has_next) {
      switches.preload_requested = true;
      switches.preload_file = args[i + 1].substr(0, kMaxSwitchFileName);
      reporter.Trace("Using preload file switch (-RUN " + switches.preload_file + ")");
    } else if (upper == "-NOPOS") {
      switches.no_position_save = true;
      reporter.Trace("Using no position save switch (-NOPOS)");
    } else if (upper == "-QUICK") {
      switches.quick_start = true;
      reporter.Trace("Using quick start switch (-QUICK), startup screens skipped.");
    } else if (upper == "-CHECK") {
      switches.check_only = true;
      reporter.Trace("Using configuration check switch (-CHECK)");
    } else if (upper == "-KEYS") {
      // Both flags are set, so code that tests only check_only treats -KEYS as a -CHECK.
      switches.check_only = true;
      switches.key_check = true;
      reporter.Trace("Using key check switch (-KEYS)");
    } else if (upper == "-SIM") {
      switches.force_simulator = true;
      reporter.Trace("Using simulated machine switch (-SIM)");
    } else if (upper == "-VERIFY" || upper == "-SIMULATE") {
      const auto mode = upper == "-VERIFY" ? StartupSwitches::Headless::Verify : StartupSwitches::Headless::Simulate;
      // Must run before the mode is stored, or the first switch would look like a second one. With
      // "-VERIFY a -SIMULATE b" the run ends up as Simulate on b, with headless_misused set.
      if (!has_next || switches.headless != StartupSwitches::Headless::None) switches.headless_misused = true;
      switches.headless = mode;
      switches.quick_start = true;  // never waits for a key
      // Stepping over the program name keeps it from being examined as a switch or a configuration
      // file in the next round.
      if (has_next) switches.headless_program = args[++i];
      reporter.Trace("Using headless run switch (" + upper + " " + switches.headless_program + ")");
    } else if (upper == "-MOVES") {
      if (!has_next) switches.headless_misused = true;
      if (has_next) switches.moves_file = args[++i];
    } else if (upper == "-PLOT") {
      if (!has_next) switches.headless_misused = true;
      if (has_next) switches.plot_file = args[++i];
    } else if (upper == "--HELP") {
      switches.help = true;
    } else if (upper == "--VERSION") {
      switches.version = true;
    }
  }
}

std::string DefaultConfigFileName(const std::string& program_path) {
  std::filesystem::path beside(program_path);
  // Replaces an extension or adds one: "moltrane" and "moltrane.exe" both give "moltrane.INI", in
  // the same folder.
  beside.replace_extension(".INI");
  // An installed program's folder is no place to keep a machine's settings (nor writable by
  // its operator), so a configuration in the folder the program is started from comes first.
  const std::filesystem::path here = beside.filename();
  std::error_code error;
  // The error_code form does not throw; a file that cannot be examined counts as absent. The name
  // returned has no folder, so it stays relative to the current one.
  if (std::filesystem::is_regular_file(here, error)) return here.string();
  // Returned without a look at whether the file exists, so the caller must cope with a missing
  // one.
  return beside.string();
}

}  // namespace moltrane
