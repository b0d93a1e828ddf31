#pragma once
// The edit window's run commands on a whole machine: an example configuration loaded from a
// temporary folder (the current directory while the rig lives, so the job log lands there), the
// machine on the simulated machine and a virtual clock, the edit window on the memory terminal,
// and the operator scripted, or the full-screen one on the same terminal where a test wants the
// toolkit's own boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tui/widget_rig.h"
#include "config/configuration_file.h"
#include "edit_window_rig.h"
#include "recording_position_watch.h"
#include "report/operator_switch.h"
#include "sim/sim_machine.h"
#include "sim/sim_settings.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/editor_run_commands.h"
#include "ui/screen_operator.h"
#include "ui/status_text.h"

namespace moltrane::testing {

// The status window as the run commands see it: every run-state text set, and the refreshes.
struct RecordingStatus final : StatusText {
  void SetStatusText(const std::string& text) override { texts.push_back(text); }
  void Refresh() override { ++refreshes; }
  std::vector<std::string> texts;
  int refreshes = 0;
};

struct NoStatus final : StatusRefresh {
  void Refresh() override {}
};
struct NoJog final : JogEntry {
  ResultCode Jog(bool) override { return ResultCode::Ok; }
};

struct EditorRunRig : TestBackends, WidgetRig {
  explicit EditorRunRig(const std::string& ini_name = "MILL3IN.INI") : TestBackends(20) {
    std::ifstream in(SourcePath("examples/" + ini_name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    dir.Write("MACHINE.INI", text.str());
    const ResultCode loaded = LoadConfiguration(dir.File("MACHINE.INI"), machine.config_parts);
    EXPECT_EQ(loaded, ResultCode::Ok) << machine.problem.Text();
    sim.Wire();
    machine.ports.InitPorts();
    facts.free_bytes = 1ull << 32;
  }

  // Writes the program (lines joined with CR LF) and loads it into the edit window.
  void Open(const std::vector<std::string>& lines, const std::string& name = "P.CNC") {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    dir.Write(name, text);
    ASSERT_EQ(edit.Load(dir.File(name)), ResultCode::Ok) << machine.problem.Text();
  }
  std::string FileName() const { return edit.FileName(); }
  // A key to the open editor, as the main loop routes it (the operator moving the cursor).
  void Press(KeyCode key) { edit.Editor()->HandleEvent(Event::Of(KeyEvent{key, 0})); }
  double X() const { return machine.state.MachinePosition[0]; }

  // An input line on a free pin (port 2, pin 15), active high, taken up by ports and machine.
  void EnableInput(int line) {
    IoLine& io_line = machine.config.Line(line);
    io_line.Enabled = true;
    io_line.PortIndex = 2;
    io_line.Pin = 15;
    io_line.ActiveHigh = true;
    DeriveLineMask(io_line, line);
    machine.ports.InitPorts();
    sim.Wire(machine.state.MachinePosition);
  }

  std::vector<ScriptedOperator::Record> Questions() const { return op.RecordsOf(ScriptedOperator::Kind::Question); }
  std::vector<std::string> QuestionTitles() const {
    std::vector<std::string> titles;
    for (const auto& r : Questions()) titles.push_back(r.title);
    return titles;
  }
  // The job log's lines; none while the file does not exist.
  std::vector<std::string> JobLog() const {
    std::vector<std::string> lines;
    if (!std::filesystem::exists(dir.File("joblog.txt"))) return lines;
    std::istringstream in(dir.Read("joblog.txt"));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  // The edit window's job log line of a run that ended now.
  std::string EditorLogLine() { return FileName() + ":0.00:03/12/2005:14:05:09.33"; }

  // From now on the boxes are the toolkit's, answered by the terminal's scripted keys.
  void UseScreen() { oper.Use(screen_operator); }

  OperatorSwitch oper{op};
  Machine machine{{console, clock, oper, ticks, registers, speaker}};
  TempDir dir;
  ScopedCurrentDir in_dir{dir.Path()};
  SimSettings sim_settings;
  SimulatedMachine sim{machine.config, sim_settings, ticks, registers, &op.Keys()};
  FixedSystemFacts facts;
  PlatformSettings settings;
  RecordingLauncher launcher;
  NoDevices devices;
  PrintChannel printer{settings, launcher, devices};
  EditWindow edit{{loop, palette, machine.config, machine.problem, facts, printer}};
  RecordingStatus status;
  RecordingPositionWatch positions;
  EditorRunCommands commands{{machine, loop, edit, status, positions}};
  NoStatus no_status;
  NoJog no_jog;
  ScreenOperator screen_operator{loop, palette, no_status, no_jog};
};

}  // namespace moltrane::testing
