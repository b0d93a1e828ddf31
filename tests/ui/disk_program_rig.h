#pragma once
// A file run from disk on the desktop, over the memory terminal and a whole machine: the mill's
// example configuration loaded in a temporary folder (the current directory while the rig
// lives), the simulated machine under the ports, a status text that writes down what it was
// set to, and a printer whose print command is recorded, not run. The operator takes a copy of
// the screen at every status refresh, which the run window's refresh after each block asks for,
// so a test sees the window as it stood between blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/configuration_file.h"
#include "edit_window_rig.h"
#include "recording_position_watch.h"
#include "run/machine.h"
#include "sim/sim_machine.h"
#include "sim/sim_settings.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "tui/window_stack.h"
#include "ui/disk_program.h"
#include "ui/status_text.h"

namespace moltrane::testing {

struct RecordedStatusText final : StatusText {
  void SetStatusText(const std::string& text) override { texts.push_back(text); }
  void Refresh() override { ++refreshes; }
  std::vector<std::string> texts;
  int refreshes = 0;
};

// The scripted operator, with a copy of the screen at each status refresh.
class ScreenCopyOperator final : public Operator {
 public:
  ScreenCopyOperator(ScriptedOperator& inner, const TextScreen& screen) : inner_(inner), screen_(screen) {}
  int Ask(const QuestionBox& box) override { return inner_.Ask(box); }
  bool Enter(const EntryBox& box, std::string& value) override { return inner_.Enter(box, value); }
  void ShowNotice(const NoticeWindow& notice) override { inner_.ShowNotice(notice); }
  void CloseNotice() override { inner_.CloseNotice(); }
  void MessageLine(const std::string& text, std::uint8_t attribute) override { inner_.MessageLine(text, attribute); }
  void RefreshStatus() override {
    inner_.RefreshStatus();
    refreshed.push_back(screen_);
  }
  bool KeyWaiting() override { return inner_.KeyWaiting(); }
  std::optional<KeyCode> ReadKey() override { return inner_.ReadKey(); }
  ResultCode Jog(bool update_position) override { return inner_.Jog(update_position); }

  std::vector<TextScreen> refreshed;

 private:
  ScriptedOperator& inner_;
  const TextScreen& screen_;
};

struct DiskWindowRig : WidgetRig {
  DiskWindowRig() {
    dir.Write("C.INI", ExampleConfiguration());
    AttachSimSettings(machine.config, sim_settings);
    const ResultCode loaded = LoadConfiguration(dir.File("C.INI"), machine.config_parts);
    EXPECT_EQ(loaded, ResultCode::Ok) << machine.problem.Text();
    sim = std::make_unique<SimulatedMachine>(machine.config, sim_settings, backends.ticks, backends.registers);
    machine.ports.InitPorts();
    sim->Wire(machine.state.MachinePosition);
    printer.environment = {"PATH=/usr/bin"};
  }
  static std::string ExampleConfiguration() {
    std::FILE* file = std::fopen(SourcePath("examples/MILL3IN.INI").c_str(), "rb");
    std::string text;
    if (file == nullptr) return text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
  }

  // Writes the program (lines ended by LF) and opens it.
  void OpenProgram(const std::vector<std::string>& lines, const std::string& name = "JOB.CNC") {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    dir.Write(name, text);
    ASSERT_EQ(program.Open(dir.File(name)), ResultCode::Ok) << name;
  }
  // The panel rows 11 to 15 (columns 2 to 54) of a copy of the screen.
  static std::string PanelRow(const TextScreen& look, int row) { return look.TextAt(2, row, 53); }
  static std::string Rows(const TextScreen& look) {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += look.RowText(row) + "\n";
    return all;
  }
  std::string Variable(int number) const { return machine.vars.GetVariable(number); }

  TempDir dir;
  ScopedCurrentDir in_dir{dir.Path()};
  TestBackends backends;
  ScreenCopyOperator op{backends.op, screen};
  Machine machine{{backends.console, backends.clock, op, backends.ticks, backends.registers, backends.speaker}};
  SimSettings sim_settings;
  std::unique_ptr<SimulatedMachine> sim;
  WindowStack windows{screen, palette};
  RecordedStatusText status;
  PlatformSettings settings;
  RecordingLauncher launcher;
  NoDevices devices;
  PrintChannel printer{settings, launcher, devices};
  RecordingPositionWatch positions;
  DiskProgram program{{machine, loop, palette, windows, status, printer, positions}};
};

}  // namespace moltrane::testing
