#pragma once
// A whole machine for run-control tests: an example configuration loaded from a temporary
// folder (the current directory while the rig lives, so the job log lands there), the machine
// on the simulated machine and a virtual clock, and the run commands over a program held as a
// file from disk or as lines in memory, asking through the run window's panels. Every block
// result that is not 0 is recorded as "LINE: CODE TEXT".
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/operator_run_window.h"
#include "config/configuration_file.h"
#include "run/disk_source.h"
#include "run/memory_source.h"
#include "run/run_commands.h"
#include "run/run_window_control.h"
#include "sim/sim_machine.h"
#include "sim/sim_settings.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace moltrane::testing {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

enum class Holder { Disk, Memory };

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The run window's control, with every block result recorded on the way.
class RecordingRunWindow final : public RunControl {
 public:
  explicit RecordingRunWindow(RunControl& inner) : inner_(inner) {}
  bool RunWindow() const override { return inner_.RunWindow(); }
  HaltChoice Halt(HaltKind kind, const std::string& comment) override { return inner_.Halt(kind, comment); }
  ToolChangeChoice ToolChange(const ToolChangeQuestion& q) override { return inner_.ToolChange(q); }
  ProgramStopChoice ProgramStop(const std::string& comment) override { return inner_.ProgramStop(comment); }
  PauseChoice EmergencyStop() override { return inner_.EmergencyStop(); }
  void ShowProblem(const std::string& title, ResultCode kind, const std::string& text) override {
    inner_.ShowProblem(title, kind, text);
  }
  int Panel(const RunPanel& panel) override { return inner_.Panel(panel); }
  bool EnterCount(const std::string& title, const std::string& prompt, long& count) override {
    return inner_.EnterCount(title, prompt, count);
  }
  void BlockResult(std::int32_t line, ResultCode code, const std::string& text) override {
    results.push_back({line, code, text});
  }
  void Refresh() override { inner_.Refresh(); }
  void ShowAverage(const std::string& text) override { inner_.ShowAverage(text); }
  struct Result {
    std::int32_t line;
    ResultCode code;
    std::string text;
  };
  std::vector<Result> results;
  // "LINE: CODE TEXT" for each, as the headless runs print them.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const Result& r : results) lines.push_back(std::to_string(r.line) + ": " + std::to_string(ToInt(r.code)) + " " + r.text);
    return lines;
  }

 private:
  RunControl& inner_;
};

struct RunRig : TestMachine {
  explicit RunRig(const std::string& example = "MILL3IN.INI", Holder holder = Holder::Disk) : holder_(holder) {
    dir.Write("C.INI", ReadFile(SourcePath("examples/" + example)));
    AttachSimSettings(machine.config, sim_settings);
    loaded = LoadConfiguration(dir.File("C.INI"), machine.config_parts);
    sim = std::make_unique<SimulatedMachine>(machine.config, sim_settings, ticks, registers);
    machine.ports.InitPorts();
    sim->Wire(machine.state.MachinePosition);
  }
  // Writes the program and opens it (as a file, or as its lines in memory) at its start.
  bool Program(const std::string& text, const std::string& name = "part.cnc") {
    run.reset();
    dir.Write(name, text);
    if (holder_ == Holder::Disk) {
      auto disk = std::make_unique<DiskSource>(machine.problem);
      if (!disk->Open(dir.File(name))) return false;
      source = std::move(disk);
    } else {
      source = std::make_unique<MemorySource>(machine.problem, dir.File(name), SplitLines(text));
    }
    run = std::make_unique<RunCommands>(machine, *source, control, status, DiskRunTexts());
    run->ResetFile();
    return true;
  }
  // An input line on a free pin (port 2, pin 15), active high, taken up by ports and machine.
  void EnableInput(int line) {
    IoLine& io_line = machine.config.Line(line);
    io_line.Enabled = true;
    io_line.PortIndex = 2;
    io_line.Pin = 15;
    io_line.ActiveHigh = true;
    DeriveLineMask(io_line, line);
    machine.ports.InitPorts();
    sim->Wire(machine.state.MachinePosition);
  }
  std::vector<std::string> QuestionTitles() const {
    std::vector<std::string> titles;
    for (const auto& r : op.RecordsOf(ScriptedOperator::Kind::Question)) titles.push_back(r.title);
    return titles;
  }
  std::int32_t CurrentLine() const { return source->CurrentLine(); }
  std::vector<std::string> Results() const { return control.Lines(); }

  TempDir dir;
  ScopedCurrentDir cd{dir.Path()};
  ResultCode loaded = ResultCode::Problem;
  SimSettings sim_settings;
  std::unique_ptr<SimulatedMachine> sim;
  RunStatus status;
  RunWindowControl window{op, machine.config, status};
  RecordingRunWindow control{window};
  std::unique_ptr<ProgramSource> source;
  std::unique_ptr<RunCommands> run;

 private:
  Holder holder_;
};

}  // namespace moltrane::testing
