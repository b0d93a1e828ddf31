#pragma once
// A whole machine for the MDI and Setup tests: the inch mill's example configuration with all
// three drive enables (the second and third on port 2) loaded in a temporary folder, which is the
// current directory while the rig lives; the simulated machine under the ports; a status text
// that writes down what it was set to. The operator in front of the scripted one also writes
// down the text each entry box offered and can take it as it stands (Enter on the default).
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config/configuration_file.h"
#include "sim/sim_machine.h"
#include "sim/sim_settings.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/status_text.h"

namespace moltrane::testing {

struct RecordingStatus final : StatusText {
  void SetStatusText(const std::string& text) override { texts.push_back(text); }
  void Refresh() override { ++refreshes; }
  std::vector<std::string> texts;
  int refreshes = 0;
};

class PromptOperator final : public Operator {
 public:
  // An entry answered with the text it offered.
  static constexpr const char* kAsOffered = "\x01";

  explicit PromptOperator(ScriptedOperator& inner) : inner_(inner) {}

  int Ask(const QuestionBox& box) override { return inner_.Ask(box); }
  bool Enter(const EntryBox& box, std::string& value) override {
    offered.push_back(value);
    boxes.push_back(box);
    if (answers.empty()) return inner_.Enter(box, value);
    const std::optional<std::string> answer = answers.front();
    answers.pop_front();
    if (!answer) return false;
    if (*answer != kAsOffered) value = *answer;
    return true;
  }
  void ShowNotice(const NoticeWindow& notice) override { inner_.ShowNotice(notice); }
  void CloseNotice() override { inner_.CloseNotice(); }
  void MessageLine(const std::string& text, std::uint8_t attribute) override { inner_.MessageLine(text, attribute); }
  void RefreshStatus() override { inner_.RefreshStatus(); }
  bool KeyWaiting() override { return inner_.KeyWaiting(); }
  std::optional<KeyCode> ReadKey() override { return inner_.ReadKey(); }
  ResultCode Jog(bool update_position) override { return inner_.Jog(update_position); }

  // Answers to entries in order (nullopt cancels); with none left the scripted operator answers.
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> offered;
  std::vector<EntryBox> boxes;

 private:
  ScriptedOperator& inner_;
};

inline std::string DriveEnableSections() {
  std::string text;
  for (const auto& [line, pin] : {std::pair{io::kDriveEnable2, 16}, std::pair{io::kDriveEnable3, 17}}) {
    text += "\r\n[" + IoLineSectionName(line) + "]\r\nEnabled=True\r\nPin=" + std::to_string(pin) +
            "\r\nPortAddress=$278\r\nActiveHigh=YES\r\n";
  }
  return text;
}

struct MillRig : TestBackends {
  PromptOperator prompts{op};
  Machine machine{{console, clock, prompts, ticks, registers, speaker}};
  TempDir dir;
  ScopedCurrentDir in_dir{dir.Path()};
  SimSettings sim_settings;
  SimulatedMachine sim{machine.config, sim_settings, ticks, registers, &op.Keys()};
  RecordingStatus status;

  MillRig() : TestBackends(20) {
    std::ifstream in(SourcePath("examples/MILL3IN.INI"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf() << DriveEnableSections();
    dir.Write("MACHINE.INI", text.str());
    const ResultCode loaded = LoadConfiguration(dir.File("MACHINE.INI"), machine.config_parts);
    EXPECT_EQ(loaded, ResultCode::Ok) << machine.problem.Text();
    sim.Wire();
    machine.ports.InitPorts();
  }

  bool DrivesActive() const {
    return sim.OutputLineActive(io::kDriveEnable1) && sim.OutputLineActive(io::kDriveEnable2) &&
           sim.OutputLineActive(io::kDriveEnable3);
  }
  bool DrivesInactive() const {
    return !sim.OutputLineActive(io::kDriveEnable1) && !sim.OutputLineActive(io::kDriveEnable2) &&
           !sim.OutputLineActive(io::kDriveEnable3);
  }
  std::vector<ScriptedOperator::Record> Questions() const { return op.RecordsOf(ScriptedOperator::Kind::Question); }
};

}  // namespace moltrane::testing
