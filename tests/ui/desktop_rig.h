#pragma once
// The desktop on the memory terminal over a whole machine: an example configuration loaded from
// a temporary folder (or none), the simulated machine under the ports, and in place of the
// desktop's other parts small fakes that write down what was asked of them in one log. A
// recording module sits on the command hook. A test scripts keys, clicks and looks at the
// screen, opens the desktop and runs the main loop until the script's Alt+X.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/configuration_file.h"
#include "sim/sim_machine.h"
#include "sim/sim_settings.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "tui/hot_keys.h"
#include "tui/memory_terminal.h"
#include "ui/desktop_session.h"

namespace moltrane::testing {

inline std::string ExampleText(const std::string& name) {
  std::FILE* file = std::fopen(SourcePath("examples/" + name).c_str(), "rb");
  std::string text;
  if (file == nullptr) return text;
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

using CallLog = std::vector<std::string>;

struct FakeStatus final : DesktopStatus {
  FakeStatus(TextScreen& s, CallLog& l) : screen(s), log(l) {}
  void Draw() override {
    ++draws;
    screen.Write(59, 3, "status", Attribute(colour::kWhite, colour::kBlack));
  }
  void Refresh() override { log.push_back("status refresh"); }
  TextScreen& screen;
  CallLog& log;
  int draws = 0;
};

struct FakeActions final : DesktopActions {
  explicit FakeActions(CallLog& l) : log(l) {}
  void ShowHelp(std::string_view file_name) override { log.push_back("help " + std::string(file_name)); }
  void Shell() override { log.push_back("shell"); }
  void Module(int id, ConfigurationEffects& effects) override {
    log.push_back("module " + std::to_string(id));
    modules.push_back(id);
    if (on_module) on_module(id, effects);
  }
  std::vector<int> modules;
  std::function<void(int, ConfigurationEffects&)> on_module;
  void TogglePortMonitor() override { log.push_back("port monitor"); }
  void TogglePortMonitorMode() override { log.push_back("port monitor mode"); }
  CallLog& log;
};

struct FakeSources final : ProgramSources {
  explicit FakeSources(CallLog& l) : log(l) {}
  bool EditWindowOpen() const override { return edit_window; }
  bool DiskFileOpen() const override { return disk_file; }
  void CloseDiskFile() override {
    disk_file = false;
    log.push_back("close disk file");
  }
  void Command(int id, ProgramVariant open) override {
    log.push_back("program " + std::to_string(id) + (open == ProgramVariant::DiskFile ? " disk file" : " edit window"));
    if (on_command) on_command(id);
  }
  CallLog& log;
  std::function<void(int)> on_command;
  bool edit_window = false;
  bool disk_file = false;
};

struct FakeWindows final : DesktopWindows {
  explicit FakeWindows(CallLog& l) : log(l) {}
  HandlerResult Handle(const Event& event) override {
    events.push_back(event);
    return HandlerResult::Handled;
  }
  bool CloseAll() override {
    log.push_back("close windows");
    return refusals-- <= 0;
  }
  CallLog& log;
  int refusals = 0;  // how many times closing is refused before the windows close
  std::vector<Event> events;
};

struct FakeTerminal final : DesktopTerminal {
  explicit FakeTerminal(CallLog& l) : log(l) {}
  bool HasColours() const override { return colours; }
  void SetMouseReporting(bool on) override { log.push_back(on ? "mouse on" : "mouse off"); }
  void LeaveFullScreen() override { log.push_back("leave full screen"); }
  CallLog& log;
  bool colours = true;
};

// A module on the command hook: writes down every identifier that reaches it and passes each on.
struct RecordingModule final : CommandHook {
  RecordingModule(DesktopHooks& hooks, CallLog& l) : log(l), previous(hooks.command.Attach(*this)) {}
  void Command(int id) override {
    log.push_back("hook " + std::to_string(id));
    ids.push_back(id);
    if (on_command) on_command(id);
    previous.Command(id);
  }
  CallLog& log;
  CommandHook& previous;
  std::vector<int> ids;
  std::function<void(int)> on_command;
};

struct DesktopRig : TestMachine {
  // A key no part of the desktop knows: the rig takes a copy of the screen when it comes.
  static constexpr KeyCode kLookKey = 0xFFFF;

  // An example configuration, or none ("").
  explicit DesktopRig(const std::string& example = "MILL3IN.INI") {
    terminal.on_unanswered = [] { ADD_FAILURE() << "the desktop waited for input the script does not give"; };
    loop.AddKeyHandler([this](const Event& event) {
      if (!event.IsKey(kLookKey)) return HandlerResult::Ignored;
      looks.push_back(screen);
      return HandlerResult::Handled;
    });
    AttachSimSettings(machine.config, sim_settings);
    if (!example.empty()) {
      dir.Write("C.INI", ExampleText(example));
      loaded = LoadConfiguration(dir.File("C.INI"), machine.config_parts) == ResultCode::Ok;
      EXPECT_TRUE(loaded) << machine.problem.Text();
    }
    sim = std::make_unique<SimulatedMachine>(machine.config, sim_settings, ticks, registers);
    machine.ports.InitPorts();
    sim->Wire(machine.state.MachinePosition);
  }

  void Key(KeyCode key, std::uint8_t modifiers = 0) { terminal.PushKey(key, modifiers); }
  void Alt(char letter) { terminal.PushKey(AltKey(letter)); }
  void Look() { terminal.PushKey(kLookKey); }
  const TextScreen& LastLook() const {
    if (looks.empty()) {
      ADD_FAILURE() << "the script took no look at the screen";
      return screen;
    }
    return looks.back();
  }
  // Opens the desktop and runs the main loop to the end of the script, which must end it.
  void Run() {
    session.Open(loaded);
    session.Run();
    EXPECT_TRUE(terminal.ScriptDone()) << "the main loop ended before the script did";
  }
  // Where the text first appears on the screen row (1-based), 0 if it does not.
  static int ColumnOf(const TextScreen& shown, int row, const std::string& text) {
    const std::size_t at = shown.RowText(row).find(text);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  }
  static bool Shows(const TextScreen& shown, const std::string& text) {
    for (int row = 1; row <= kScreenRows; ++row)
      if (ColumnOf(shown, row, text) != 0) return true;
    return false;
  }

  TempDir dir;
  ScopedCurrentDir cd{dir.Path()};
  bool loaded = false;
  SimSettings sim_settings;
  std::unique_ptr<SimulatedMachine> sim;

  TextScreen screen;
  MemoryTerminal terminal;
  EventLoop loop{screen, terminal};
  Palette palette;
  std::vector<TextScreen> looks;

  CallLog log;
  FakeStatus status{screen, log};
  FakeActions actions{log};
  FakeSources sources{log};
  FakeWindows windows{log};
  FakeTerminal desktop_terminal{log};
  DesktopHooks hooks;
  RecordingModule module{hooks, log};
  DesktopSession session{{machine, loop, palette, desktop_terminal, status, actions, sources, windows, hooks}};
};

}  // namespace moltrane::testing
