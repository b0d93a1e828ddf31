#pragma once
// The status display on a whole machine at the memory terminal: an example configuration loaded
// from a temporary folder, the machine on the simulated machine and a virtual clock, and the
// full-screen operator between the core and the status display, so the core's refreshes and
// notifications reach the screen as they do in the program.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "config/configuration_file.h"
#include "platform/console.h"
#include "platform/speaker_recording.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "run/machine.h"
#include "sim/sim_machine.h"
#include "sim/sim_ports.h"
#include "sim/sim_settings.h"
#include "support/temp_dir.h"
#include "tui/memory_terminal.h"
#include "ui/screen_operator.h"
#include "ui/status_display.h"

namespace moltrane::testing {

// The operator's seam, pointed at the display once the machine the display reads exists.
struct StatusSeam final : StatusRefresh {
  void Refresh() override {
    if (display) display->Refresh();
  }
  void BlockStarting() override {
    if (display) display->BlockStarting();
  }
  void SayStarting() override {
    if (display) display->SayStarting();
  }
  StatusRefresh* display = nullptr;
};

struct RefusedJog final : JogEntry {
  ResultCode Jog(bool) override { return ResultCode::Aborted; }
};

// Backends first, so they outlive the machine that refers to them.
struct UiBackends {
  MemoryConsole console;
  FixedWallClock clock{DateTime{2005, 3, 12, 14, 5, 9, 33}};
  VirtualTickSource ticks;
  SimulatedPorts registers;
  RecordingSpeaker speaker;
  MemoryTerminal terminal;
  TextScreen screen;
  EventLoop loop{screen, terminal};
  Palette palette;
  StatusSeam seam;
  RefusedJog jog;
  ScreenOperator op{loop, palette, seam, jog};
};

struct StatusRig : UiBackends {
  // An empty name: no configuration at all.
  explicit StatusRig(const std::string& example = "MILL3IN.INI") {
    terminal.on_unanswered = [] { ADD_FAILURE() << "a wait the script does not answer"; };
    seam.display = &status;
    if (example.empty()) return;
    dir.Write("C.INI", ReadSource("examples/" + example));
    AttachSimSettings(machine.config, sim_settings);
    loaded = LoadConfiguration(dir.File("C.INI"), machine.config_parts);
    sim = std::make_unique<SimulatedMachine>(machine.config, sim_settings, ticks, registers);
    machine.ports.InitPorts();
    sim->Wire(machine.state.MachinePosition);
  }
  static std::string ReadSource(const std::string& relative) {
    std::ifstream in(SourcePath(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The 21 cells of a status line from column 59.
  std::string Line(int row) const { return screen.TextAt(StatusDisplay::kTextColumn, row, 21); }
  // Every cell from (column, row) on for `length` cells has the attribute.
  bool Coloured(int column, int row, int length, std::uint8_t attribute) const {
    for (int n = 0; n < length; ++n)
      if (screen.At(column + n, row).attribute != attribute) return false;
    return true;
  }

  Machine machine{{console, clock, op, ticks, registers, speaker}};
  TempDir dir;
  ScopedCurrentDir cd{dir.Path()};
  ResultCode loaded = ResultCode::Problem;
  SimSettings sim_settings;
  std::unique_ptr<SimulatedMachine> sim;
  StatusDisplay status{machine, loop, palette};
};

// The text padded with blanks to the 21 cells of a status line.
inline std::string Padded(const std::string& text) { return text + std::string(21 - text.size(), ' '); }

}  // namespace moltrane::testing
