#pragma once
// A whole program from fuzzed bytes through a headless run on the simulated machine: the 3-axis
// inch mill example loaded through memory files into a fresh machine for every input, the
// program as a file in memory-backed /dev/shm, the headless operator answering. Checked beyond
// the sanitizers: every result code printed is one the system defines; on a simulated run the
// table stands at the machine position after every move (apart from what redefined the
// position, as the run's own watch allows) and at the end. A simulated run is bounded by a
// budget of clock readings (a step loop reads once a pass, each reading 4 ticks on): past it the
// run is shut down, as a signal would. A program may also loop for ever (a jump back to its
// start), which a dry verification never ends, reading no clock: every run is also shut down,
// the same way, once it has started a budget of blocks or asked for a budget of moves (a canned
// cycle of thousands of passes is one block), and as a last resort after two seconds of
// processor time (one block that never ends).
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "config/configuration_file.h"
#include "fuzz_check.h"
#include "gcode/motion_in_front.h"
#include "platform/console.h"
#include "platform/speaker_recording.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "run/headless_operator.h"
#include "run/headless_run.h"
#include "run/machine.h"
#include "run/table_watch.h"
#include "sim/sim_machine.h"
#include "sim/sim_ports.h"
#include "sim/sim_settings.h"
#include "support/memory_file_layer.h"

namespace moltrane::fuzz {

// The virtual clock, shutting the machine down once it has been read `budget` times.
class BudgetClock final : public TickSource {
 public:
  explicit BudgetClock(std::uint64_t budget) : budget_(budget) {}
  void Watch(ShutdownRequest& shutdown) { shutdown_ = &shutdown; }
  std::uint64_t Read() override {
    if (++reads_ > budget_ && shutdown_ != nullptr) shutdown_->Raise();
    return inner_.Read();
  }
  std::uint64_t Peek() const override { return inner_.Peek(); }
  void Sleep(std::uint64_t ticks) override {
    if (++reads_ > budget_ && shutdown_ != nullptr) shutdown_->Raise();
    inner_.Sleep(ticks);
  }
  bool RealTime() const override { return false; }
  void SetScheduledEvents(ScheduledEvents* events) override { inner_.SetScheduledEvents(events); }
  void RemoveScheduledEvents(const ScheduledEvents* events) override {
    inner_.RemoveScheduledEvents(events);
  }

 private:
  VirtualTickSource inner_{4};  // a machine a little slower than the step rates ask
  std::uint64_t budget_;
  std::uint64_t reads_ = 0;
  ShutdownRequest* shutdown_ = nullptr;
};

// The headless operator, counting the blocks the run starts: past `budget` the machine is shut
// down. Everything else is the headless operator's.
class BlockBudget final : public Operator {
 public:
  BlockBudget(Operator& inner, std::uint64_t budget) : inner_(inner), budget_(budget) {}
  void Watch(ShutdownRequest& shutdown) { shutdown_ = &shutdown; }
  int Ask(const QuestionBox& box) override { return inner_.Ask(box); }
  bool Enter(const EntryBox& box, std::string& value) override { return inner_.Enter(box, value); }
  void ShowNotice(const NoticeWindow& notice) override { inner_.ShowNotice(notice); }
  void CloseNotice() override { inner_.CloseNotice(); }
  void MessageLine(const std::string& text, std::uint8_t attribute) override {
    inner_.MessageLine(text, attribute);
  }
  void RefreshStatus() override { inner_.RefreshStatus(); }
  bool KeyWaiting() override { return inner_.KeyWaiting(); }
  std::optional<KeyCode> ReadKey() override { return inner_.ReadKey(); }
  ResultCode Jog(bool update_position) override { return inner_.Jog(update_position); }
  void BlockStarting() override {
    if (++blocks_ > budget_ && shutdown_ != nullptr) shutdown_->Raise();
    inner_.BlockStarting();
  }
  void SayStarting() override { inner_.SayStarting(); }

 private:
  Operator& inner_;
  std::uint64_t budget_;
  std::uint64_t blocks_ = 0;
  ShutdownRequest* shutdown_ = nullptr;
};

// In front of the machine's motion, counting the moves asked for: past `budget` the machine is
// shut down, and the move then asked for is refused as a signal would have it.
class MoveBudget final : public MotionInFront {
 public:
  MoveBudget(HandlerMotion& inner, ShutdownRequest& shutdown, std::uint64_t budget)
      : MotionInFront(inner), shutdown_(shutdown), budget_(budget) {}
  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) override {
    Count();
    return MotionInFront::MoveTo(target, flags);
  }
  ResultCode MoveArc(const ArcRequest& request) override {
    Count();
    return MotionInFront::MoveArc(request);
  }

 private:
  void Count() {
    if (++moves_ > budget_) shutdown_.Raise();
  }
  ShutdownRequest& shutdown_;
  std::uint64_t budget_;
  std::uint64_t moves_ = 0;
};

// The watch is built before the motion in front of it refers to it.
struct WatchHolder {
  TableWatch watch;
};

// In front of the machine's motion: after every move the table must stand where the position
// says, as the run's table watch reckons it.
class CheckedMotion final : private WatchHolder, public MotionInFront {
 public:
  CheckedMotion(HandlerMotion& inner, const MachineConfig& config, const MachineState& state,
                std::function<double(int)> table)
      : WatchHolder{TableWatch(inner, config, state, std::move(table))}, MotionInFront(watch) {}
  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) override {
    const ResultCode r = watch.MoveTo(target, flags);
    FUZZ_CHECK(watch.AxesAway().empty());
    return r;
  }
  ResultCode MoveArc(const ArcRequest& request) override {
    const ResultCode r = watch.MoveArc(request);
    FUZZ_CHECK(watch.AxesAway().empty());
    return r;
  }
  // Where the run ended, with what redefined the position since the last move.
  bool TableAtPosition() { return watch.AxesAway().empty(); }
};

// The run the processor-time limit shuts down.
inline ShutdownRequest* running_shutdown = nullptr;

inline void OnCpuLimit(int) {
  if (running_shutdown != nullptr) running_shutdown->Raise();
}

// Shuts `shutdown` down after `seconds` of processor time, while it lives.
class CpuLimit {
 public:
  CpuLimit(ShutdownRequest& shutdown, int seconds) {
    running_shutdown = &shutdown;
    struct sigaction action {};
    action.sa_handler = OnCpuLimit;
    ::sigaction(SIGVTALRM, &action, nullptr);
    itimerval timer{};
    timer.it_value.tv_sec = seconds;
    ::setitimer(ITIMER_VIRTUAL, &timer, nullptr);
  }
  ~CpuLimit() {
    itimerval off{};
    ::setitimer(ITIMER_VIRTUAL, &off, nullptr);
    running_shutdown = nullptr;
  }
  CpuLimit(const CpuLimit&) = delete;
  CpuLimit& operator=(const CpuLimit&) = delete;
};

inline const std::string& ScratchDir() {
  // Never destroyed: the exit handler below still needs it.
  static const std::string& dir = *new std::string([] {
    std::string d = "/dev/shm/moltrane-fuzz-" + std::to_string(::getpid());
    ::mkdir(d.c_str(), 0700);
    // Programs may write files named relative to the current folder.
    if (::chdir(d.c_str()) != 0) std::abort();
    // A run that ends normally leaves nothing behind; a crash leaves the folder to look into.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDir(), ignored);
    });
    return d;
  }());
  return dir;
}

inline const std::string& ExampleConfig() {
  static const std::string text = [] {
    std::ifstream in(std::string(MOLTRANE_SOURCE_DIR) + "/examples/MILL3IN.INI", std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }();
  return text;
}

// Every "LINE: CODE TEXT" line of the run's results names a defined result code.
inline void CheckResultLines(const std::string& results) {
  std::istringstream lines(results);
  std::string line;
  while (std::getline(lines, line)) {
    const auto colon = line.find(": ");
    if (colon == std::string::npos || colon == 0) continue;
    if (line.find_first_not_of("-0123456789") != colon) continue;
    const int code = std::atoi(line.c_str() + colon + 2);
    FUZZ_CHECK(code >= ToInt(ResultCode::Ok) && code <= ToInt(ResultCode::Unimplemented));
  }
}

// Runs the program in `data` with at most `block_budget` blocks started, `move_budget` moves
// asked for and `clock_budget` clock readings.
inline void RunProgram(HeadlessMode mode, const std::uint8_t* data, std::size_t size, std::uint64_t block_budget,
                       std::uint64_t move_budget, std::uint64_t clock_budget) {
  const std::string program = ScratchDir() + "/P.CNC";
  {
    std::FILE* out = std::fopen(program.c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  char* out_text = nullptr;
  std::size_t out_size = 0;
  char* log_text = nullptr;
  std::size_t log_size = 0;
  std::FILE* out = open_memstream(&out_text, &out_size);
  std::FILE* log = open_memstream(&log_text, &log_size);
  {
    testing::MemoryFileLayer files;
    const std::string config_file = ScratchDir() + "/C.INI";
    files.files[config_file] = ExampleConfig();
    MemoryConsole console;
    FixedWallClock clock{DateTime{2005, 3, 12, 14, 5, 9, 33}};
    HeadlessOperator headless_op{log};
    BlockBudget op{headless_op, block_budget};
    BudgetClock ticks{clock_budget};
    SimulatedPorts ports;
    RecordingSpeaker speaker;
    Machine machine{{console, clock, op, ticks, ports, speaker}};
    ticks.Watch(machine.shutdown);
    op.Watch(machine.shutdown);
    machine.ini.SetFileLayer(files);
    SimSettings sim_settings;
    AttachSimSettings(machine.config, sim_settings);
    FUZZ_CHECK(LoadConfiguration(config_file, machine.config_parts) == ResultCode::Ok);

    SimulatedMachine sim(machine.config, sim_settings, ticks, ports);
    SimulatedTable table{[&](const AxisReals& at) { sim.Wire(at); },
                         [&](int axis) { return sim.TablePosition(axis); },
                         [&] { return sim.ViolationCount(); },
                         [&](int line) { return sim.OutputLineActive(line); }};
    machine.ports.InitPorts();
    std::unique_ptr<CheckedMotion> checked;
    if (mode == HeadlessMode::Simulate) {
      sim.Wire(machine.state.MachinePosition);
      checked = std::make_unique<CheckedMotion>(machine.PortMotion(), machine.config,
                                                machine.state, table.position);
      machine.UseMotion(*checked);
    }
    MoveBudget moves(machine.Motion(), machine.shutdown, move_budget);
    machine.UseMotion(moves);
    HeadlessRequest request{mode, program, "", "", 0};
    const CpuLimit limit(machine.shutdown, 2);
    const int status = RunHeadless(machine, table, request, out, log);
    FUZZ_CHECK(status == kHeadlessReachedEnd || status == kHeadlessStopped);
    // Checked here, not in the log: a program's own text may say anything there.
    if (checked) FUZZ_CHECK(checked->TableAtPosition());
    machine.UseMotion(machine.PortMotion());
  }
  std::fclose(out);
  std::fclose(log);
  const std::string results(out_text, out_size);
  std::free(out_text);
  std::free(log_text);
  CheckResultLines(results);
}

}  // namespace moltrane::fuzz
