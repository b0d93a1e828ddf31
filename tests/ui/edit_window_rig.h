#pragma once
// The edit window over the memory terminal with everything it reaches: the settings, a fixed
// amount of free memory, a printer channel whose print command is recorded, not run.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "../tui/widget_rig.h"
#include "config/machine_config.h"
#include "platform/print_channel.h"
#include "platform/recording_launcher.h"
#include "platform/system_facts.h"
#include "report/problem_text.h"
#include "ui/edit_window.h"

namespace moltrane::testing {

struct NoDevices final : DeviceLookup {
  std::optional<CharacterDevice> CharacterDeviceAt(const std::string&) override { return std::nullopt; }
  std::array<std::uint16_t, 3> ParallelPortBases() override { return {}; }
};

struct EditWindowRig : WidgetRig {
  MachineConfig config;
  ProblemText problem;
  FixedSystemFacts facts;
  PlatformSettings settings;
  RecordingLauncher launcher;
  NoDevices devices;
  PrintChannel printer{settings, launcher, devices};
  EditWindow window{{loop, palette, config, problem, facts, printer}};

  EditWindowRig() {
    facts.free_bytes = 1ull << 32;
    config.Editor.First_Block = "G90";
    config.Editor.Last_Block = "M30";
    config.Working.ListExt = ".cnc";
    printer.environment = {"PATH=/usr/bin"};
  }

  // Keys to the open editor, one by one, as the main loop routes them.
  void Press(const std::vector<KeyEvent>& keys) {
    for (const KeyEvent& key : keys) window.Editor()->HandleEvent(Event::Of(key));
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int n = 1; n <= window.LineCount(); ++n) lines.push_back(window.LineText(n));
    return lines;
  }
};

inline KeyEvent CtrlKey(char letter) { return KeyEvent{static_cast<KeyCode>(letter - 'A' + 1), 0}; }

}  // namespace moltrane::testing
