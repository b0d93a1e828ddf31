#pragma once
// Jog mode on the simulated machine and the virtual clock: a machine built in code, the
// simulated machine wired to its ports, the memory screen with the window stack, and a scripted
// held-key source whose presses and releases fall at times of the machine's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/held_keys.h"
#include "sim/sim_machine.h"
#include "sim/sim_settings.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "tui/memory_terminal.h"
#include "tui/window_stack.h"
#include "ui/jog_keys.h"
#include "ui/jog_mode.h"

namespace moltrane::testing {

// Held keys from a script of presses and releases at clock ticks. A wait with nothing left in
// the script and no key down would never end: it fails the test and presses Esc.
class ScriptedHeldKeys final : public HeldKeys {
 public:
  explicit ScriptedHeldKeys(VirtualTickSource& clock) : clock_(clock) {}

  void Press(double at_s, int code) { Add(at_s, code, true); }
  void Release(double at_s, int code) { Add(at_s, code, false); }
  void Tap(double at_s, int code, double hold_s = 0.05) {
    Press(at_s, code);
    Release(at_s + hold_s, code);
  }
  // Alt held around a tap of the key.
  void AltTap(double at_s, int code) {
    Press(at_s, scan::kAlt);
    Tap(at_s + 0.01, code);
    Release(at_s + 0.1, scan::kAlt);
  }

  bool Install(const ScanCodeMap& map) override {
    map_ = map;
    down_.fill(false);
    installed_ = true;
    ++installs;
    return true;
  }
  void Remove() override {
    installed_ = false;
    ++removes;
  }
  bool IsInstalled() const override { return installed_; }
  void Poll() override {
    if (on_poll) on_poll();
    while (!script_.empty() && script_.front().at <= clock_.Peek()) {
      const Step step = script_.front();
      script_.erase(script_.begin());
      if (installed_) down_[map_[static_cast<std::size_t>(step.code)]] = step.down;
    }
  }
  bool Down(int code) const override { return installed_ && down_[static_cast<std::size_t>(code)]; }
  void Wait(int max_ms) override {
    ++waits;
    const std::uint64_t now = clock_.Peek();
    std::uint64_t ticks = static_cast<std::uint64_t>(max_ms * kTicksPerSecond / 1000.0);
    if (!script_.empty()) {
      ticks = std::min(ticks, script_.front().at > now ? script_.front().at - now : 0);
    } else if (std::none_of(down_.begin(), down_.end(), [](bool d) { return d; }) && ++idle_ > 100000) {
      ADD_FAILURE() << "jog mode waits for keys the script does not press";
      Add(0, scan::kEsc, true);
      return;
    }
    if (ticks > 0) clock_.Sleep(ticks);
  }
  std::string Method() const override { return "Held keys: scripted"; }

  int installs = 0, removes = 0, waits = 0;
  std::function<void()> on_poll;  // at every poll: what the jog loop shows between passes

 private:
  struct Step {
    std::uint64_t at;
    int code;
    bool down;
  };
  void Add(double at_s, int code, bool down) {
    const Step step{static_cast<std::uint64_t>(at_s * kTicksPerSecond), code, down};
    script_.insert(std::upper_bound(script_.begin(), script_.end(), step,
                                    [](const Step& a, const Step& b) { return a.at < b.at; }),
                   step);
  }
  VirtualTickSource& clock_;
  ScanCodeMap map_{};
  std::array<bool, 128> down_{};
  std::vector<Step> script_;
  bool installed_ = false;
  int idle_ = 0;
};

struct CountingStatus final : StatusText {
  void SetStatusText(const std::string& text) override { this->text = text; }
  void Refresh() override { ++refreshes; }
  std::string text;
  int refreshes = 0;
};

// An axis on port 1, step and direction pins by number, a jog of 400 to 4000 Hz.
inline void AddJogAxis(MachineConfig& config, int number, const char* designator, double increment, bool linear = true) {
  AxisConfig& axis = config.Axis(number);
  axis.Designator = designator;
  axis.StepIncrement = increment;
  axis.IsLinear = linear;
  axis.IsStepDir = true;
  axis.PortIndex = 1;
  axis.StepPin = static_cast<std::uint8_t>(2 + 2 * ((number - 1) % 4));
  axis.DirPin = static_cast<std::uint8_t>(3 + 2 * ((number - 1) % 4));
  axis.Pulsewidth = 5;
  axis.StartSpeed = 400;
  axis.MaxSpeed = 20000;
  axis.Acceleration = 40000;
  axis.Slow_Jog = 2000;
  axis.Fast_Jog = 8000;
  DeriveAxisMasks(axis);
}

inline void EnableLine(MachineConfig& config, int line, int port, int pin) {
  IoLine& io_line = config.Line(line);
  io_line.Enabled = true;
  io_line.PortIndex = port;
  io_line.Pin = static_cast<std::uint8_t>(pin);
  io_line.ActiveHigh = true;
  DeriveLineMask(io_line, line);
}

// A three-axis inch mill X, Y, Z of 0.0001 in a step, with its spindle, coolant and drive
// outputs on port 2; jog elements 0.0001 .. 0.5 in and 0.001 .. 10 mm.
inline MachineConfig JogMill(int axes = 3, bool imperial = true) {
  MachineConfig config;
  config.General.ConfiguredAsImperial = imperial;
  config.General.machine_type = MachineType::MillDrill;
  config.General.Default_Feed = 10;
  SetAxisCount(config, axes);
  const char* letters[] = {"X", "Y", "Z", "A", "B", "C", "U", "V"};
  for (int n = 1; n <= axes; ++n) AddJogAxis(config, n, letters[n - 1], imperial ? 0.0001 : 0.0025, n <= 3);
  int pin = 2;
  for (int line : {io::kSpindleOn, io::kCoolantA, io::kCoolantB, io::kDriveEnable1, io::kDriveEnable2,
                   io::kDriveEnable3}) {
    IoLine& io_line = config.Line(line);
    io_line.Enabled = true;
    io_line.PortIndex = 2;
    io_line.Pin = static_cast<std::uint8_t>(pin++);
    io_line.ActiveHigh = true;
    DeriveLineMask(io_line, line);
  }
  config.Jog.Imperial.Element = {0.0001, 0.001, 0.01, 0.1, 0.5, 1, 2, 3, 4, 5};
  config.Jog.Metric.Element = {0.001, 0.01, 0.1, 1, 2, 3, 4, 5, 6, 10};
  return config;
}

struct JogRig {
  explicit JogRig(const MachineConfig& config, const SimSettings& settings = {}) : t(2), sim_settings(settings) {
    t.machine.config = config;
    t.machine.modal = ModalState::Initial(config);
    t.machine.modal.feed = 10;
    t.machine.config.General.PointFilename = dir.File("points.dat");
    sim = std::make_unique<SimulatedMachine>(t.machine.config, sim_settings, t.ticks, t.registers);
    t.machine.ports.InitPorts();
    sim->Wire(t.machine.state.MachinePosition);
    keys.on_poll = [this] { Observe(); };
  }
  void Observe() {
    if (stack.Front() == nullptr) return;
    window_title_seen = stack.Front()->Title();
    const std::string message = screen.TextAt(JogWindow::kTextColumn, JogWindow::kMessageRow, JogWindow::kWidth);
    if (message.find_first_not_of(' ') != std::string::npos) jog_message_seen = message;
    if (on_pass) on_pass();
  }
  // Runs jog mode until the script's Esc (or S / C).
  char Run(bool positioning = false) {
    char result = '?';
    jog.Jog(positioning, &result);
    return result;
  }
  double Seconds() const { return static_cast<double>(t.ticks.Peek()) / kTicksPerSecond; }
  // From now on, at `after_s` seconds later.
  double At(double after_s) const { return Seconds() + after_s; }
  double Position(int axis) const { return t.machine.state.MachinePosition[static_cast<std::size_t>(axis - 1)]; }
  double Program(int axis) const { return t.machine.state.ProgramPosition[static_cast<std::size_t>(axis - 1)]; }
  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const auto& r : t.op.RecordsOf(ScriptedOperator::Kind::Question)) texts.push_back(r.title + "/" + r.text);
    return texts;
  }
  std::string Row(int row) const { return screen.TextAt(1, row, 80); }

  TempDir dir;
  TestMachine t;
  SimSettings sim_settings;
  std::unique_ptr<SimulatedMachine> sim;
  MemoryTerminal terminal;
  TextScreen screen;
  EventLoop loop{screen, terminal};
  Palette palette;
  WindowStack stack{screen, palette};
  ScriptedHeldKeys keys{t.ticks};
  CountingStatus status;
  OperatorSwitch operators{t.op};
  JogMode jog{t.machine, operators, loop, stack, palette, keys, status};
  // What the loop showed while jog mode was open.
  std::function<void()> on_pass;
  std::string window_title_seen, jog_message_seen;
  std::vector<std::string> rows_seen;
  bool spindle_seen = false;
  FeedMode feed_mode_seen = FeedMode::InverseTime;
};

}  // namespace moltrane::testing
