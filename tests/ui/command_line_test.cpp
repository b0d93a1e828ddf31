/*
 * Feeds argument lists to the start-up parsing and checks what it leaves behind: the configuration
 * file name, the switch flags and the lines in the trace file. ExamineArguments works on a preset
 * name and a fresh set of switches, and its trace goes through a Reporter into a temporary folder,
 * from which the test reads it back. HasDebugSwitch and DefaultConfigFileName are called without
 * switches or a reporter. The default name depends on the current folder, so that test moves the
 * process into a prepared one first.
 */
#include "ui/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace moltrane {
namespace {

// Rows are filled by position, so a new field belongs at the end; a flag left out means the switch
// stays off. An empty tool_file or preload also expects the matching requested flag to be false.
struct Case {
  std::vector<std::string> args;
  std::string config;  // the configuration file name afterwards
  std::vector<std::string> trace;
  std::string tool_file;
  std::string preload;
  bool nopos = false;
  bool quick = false;
  bool mono = false;
  bool check = false;
  bool sim = false;
  bool keys = false;
};

TEST(CommandLine, SwitchesAndTheirTraceLines) {
  // No row passes this name, so a row that expects def proves the arguments left the preset alone.
  const std::string def = "/opt/moltrane.INI";
  // The word after -RUN is taken as the preload file and then examined again as an argument of its
  // own: A.INI also becomes the configuration, and -QUICK also sets quick start. One dash is
  // stripped from a name, so --X.INI gives -X.INI.
  const Case cases[] = {
      {{}, def, {}},
      {{"mill.ini"}, "mill.ini", {"Initializing Moltrane from file: mill.ini"}},
      {{"-INIMILL.INI"}, "MILL.INI", {"Initializing Moltrane from file: MILL.INI"}},
      {{"-MILL.INI"}, "MILL.INI", {"Initializing Moltrane from file: MILL.INI"}},
      {{"--X.INI"}, "-X.INI", {"Initializing Moltrane from file: -X.INI"}},
      {{"-m"}, def, {"Using forced monochrome mode switch (-M)"}, "", "", false, false, true},
      {{"-tools", "a.tl"}, def, {"Using tool offset load switch (-TOOLS a.tl)"}, "a.tl"},
      {{"-TOOLS"}, def, {}},
      {{"-TOOLS", ""}, def, {}},
      {{"-RUN", "A.INI"}, "A.INI",
       {"Using preload file switch (-RUN A.INI)", "Initializing Moltrane from file: A.INI"},
       "", "A.INI"},
      {{"-RUN", "-QUICK"}, def,
       {"Using preload file switch (-RUN -QUICK)",
        "Using quick start switch (-QUICK), startup screens skipped."},
       "", "-QUICK", false, true},
      {{"-nopos", "-Quick"}, def,
       {"Using no position save switch (-NOPOS)",
        "Using quick start switch (-QUICK), startup screens skipped."},
       "", "", true, true},
      {{"-check", "-sim", "-unknown", "x.cnc"}, def,
       {"Using configuration check switch (-CHECK)", "Using simulated machine switch (-SIM)"},
       "", "", false, false, false, true, true},
      {{"-keys"}, def, {"Using key check switch (-KEYS)"}, "", "", false, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
    testing::TempDir dir;
    MemoryConsole console;
    Reporter reporter(console);
    reporter.trace_enabled = true;
    reporter.trace_path = dir.File("DEBUG.TXT");
    StartupSwitches switches;
    std::string config = def;
    ExamineArguments(c.args, switches, config, reporter);
    EXPECT_EQ(config, c.config);
    std::string expected_trace;
    for (const std::string& line : c.trace) expected_trace += line + "\r\n";
    // The whole file is compared, so an extra line, a missing one or a changed order fails the
    // row.
    EXPECT_EQ(dir.Read("DEBUG.TXT"), expected_trace);
    EXPECT_EQ(switches.tool_file_requested, !c.tool_file.empty());
    EXPECT_EQ(switches.tool_file, c.tool_file);
    EXPECT_EQ(switches.preload_requested, !c.preload.empty());
    EXPECT_EQ(switches.preload_file, c.preload);
    EXPECT_EQ(switches.no_position_save, c.nopos);
    EXPECT_EQ(switches.quick_start, c.quick);
    EXPECT_EQ(switches.forced_monochrome, c.mono);
    EXPECT_EQ(switches.check_only, c.check);
    EXPECT_EQ(switches.force_simulator, c.sim);
    EXPECT_EQ(switches.key_check, c.keys);
  }
}

TEST(CommandLine, DebugIsFoundInAnyCaseAndPlace) {
  EXPECT_TRUE(HasDebugSwitch({"-debug"}));
  EXPECT_TRUE(HasDebugSwitch({"MILL.INI", "-QUICK", "-DEBUG"}));
  // The word must match as a whole: neither a missing dash nor a longer word counts.
  EXPECT_FALSE(HasDebugSwitch({"DEBUG", "-DEBUGX"}));
}

TEST(CommandLine, LongFileNamesAreCutToEightyCharacters) {
  MemoryConsole console;
  Reporter reporter(console);
  StartupSwitches switches;
  std::string config;
  ExamineArguments({"-TOOLS", std::string(100, 'a')}, switches, config, reporter);
  EXPECT_EQ(switches.tool_file, std::string(80, 'a'));
}

// The current folder's moltrane.INI comes first; without one (or with only a differently cased
// name or a folder of that name) the file beside the program, loaded or reported missing there.
TEST(CommandLine, DefaultConfigurationInTheCurrentFolderThenBesideTheProgram) {
  struct Case {
    const char* in_current_folder;  // "" nothing; a trailing "/" makes a folder
    const char* expected;
  };
  const Case cases[] = {
      {"", "/usr/local/bin/moltrane.INI"},
      {"moltrane.INI", "moltrane.INI"},
      {"moltrane.ini", "/usr/local/bin/moltrane.INI"},
      {"moltrane.INI/", "/usr/local/bin/moltrane.INI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in_current_folder);
    testing::TempDir dir;
    const std::string name = c.in_current_folder;
    if (!name.empty() && name.back() == '/') std::filesystem::create_directory(dir.Path() / name);
    else if (!name.empty()) dir.Write(name, "[General]\r\n");
    // Declared after dir, so it is destroyed first and the process can leave the folder before
    // TempDir goes.
    testing::ScopedCurrentDir here(dir.Path());
    EXPECT_EQ(DefaultConfigFileName("/usr/local/bin/moltrane"), c.expected);
  }
}

}  // namespace
}  // namespace moltrane
