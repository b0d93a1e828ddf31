#include "run/headless_run.h"

#include <cinttypes>
#include <cstring>
#include <memory>

#include "report/time_text.h"
#include "run/disk_run.h"
#include "run/disk_run_extensions.h"
#include "run/headless_operator.h"
#include "run/move_list.h"
#include "run/outputs_line.h"
#include "run/table_watch.h"

namespace moltrane {

std::string SixDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1)) return text + 1;
  return text;
}

std::string PositionLine(const char* head, const MachineConfig& config, const std::function<double(int)>& position) {
  std::string line = head;
  for (int axis = 1; axis <= config.AxisCount(); ++axis) {
    line += " " + config.Axis(axis).Designator + "=" + SixDecimals(position(axis));
  }
  return line;
}

int RunHeadless(Machine& machine, TickSource& ticks, PortRegisters& registers, const SimulatedTable& table,
                const HeadlessRequest& request, std::FILE* out, std::FILE* log) {
  if (!machine.config.Valid()) return kHeadlessBadStart;
  MachineCore core(machine, ticks, registers);
  core.ports.InitPorts();
  return RunHeadless(core, table, request, out, log);
}

int RunHeadless(MachineCore& core, const SimulatedTable& table, const HeadlessRequest& request,
                std::FILE* out, std::FILE* log) {
  Machine& machine = core.machine;
  if (!machine.config.Valid()) return kHeadlessBadStart;
  // Probe contacts are not recorded: no file is written but the move list.
  machine.config.General.PointFilename.clear();
  machine.motion_state.PointFilename.clear();

  if (table.wire) table.wire(machine.state.MachinePosition);

  DiskRun run(core);
  DiskRunExtensions extensions(core, run, request.spindle_speed);
  run.write_job_log = false;
  // A move list on standard output takes it for itself; the results go to the log then.
  const bool simulate = request.mode == HeadlessMode::Simulate;
  const bool list_on_out = simulate && request.moves_file == "-";
  std::FILE* results = list_on_out ? log : out;
  run.block_result = [results](std::int32_t line, ResultCode code, const std::string& text) {
    std::string shown = text;  // each "|" one blank, nothing else changed
    for (char& c : shown)
      if (c == '|') c = ' ';
    std::fprintf(results, "%" PRId32 ": %d %s\n", line, ToInt(code), shown.c_str());
    std::fflush(results);
  };

  // The motion goes back to the machine's own when the watch and the list are gone.
  const std::unique_ptr<MachineCore, void (*)(MachineCore*)> own_motion(
      &core, [](MachineCore* c) { c->UseMotion(c->PortMotion()); });
  std::unique_ptr<TableWatch> watch;
  if (simulate && table.position) {
    watch = std::make_unique<TableWatch>(core.Motion(), machine.config, machine.state, table.position);
    core.UseMotion(*watch);
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> moves_file(nullptr, std::fclose);
  std::unique_ptr<MoveList> moves;
  if (simulate && !request.moves_file.empty()) {
    if (!list_on_out) moves_file.reset(std::fopen(request.moves_file.c_str(), "wb"));
    if (!list_on_out && !moves_file) {
      std::fprintf(log, "Unable to create the move list %s.\n", request.moves_file.c_str());
      return kHeadlessStopped;
    }
    moves = std::make_unique<MoveList>(core.Motion(), list_on_out ? out : moves_file.get(), machine.config,
                                       machine.state, [&run] { return static_cast<long>(run.source.CurrentLine); },
                                       machine.problem, request.moves_file);
    core.UseMotion(*moves);
  }

  if (!run.Open(request.program)) {
    std::fprintf(log, "%s: Unable to open file.\n", request.program.c_str());
    return kHeadlessStopped;
  }
  const double start = core.Motion().ReadSeconds();
  if (request.mode == HeadlessMode::Verify) {
    run.DryVerify();
    std::fprintf(out, "Estimated run time is: %s\n", DurationText(machine.run.estimated_run_time_s).c_str());
  } else {
    run.SingleCycle();
    std::fprintf(results, "%s\n",
                 PositionLine("Position:", machine.config,
                              [&](int axis) { return machine.state.MachinePosition[static_cast<std::size_t>(axis - 1)]; })
                     .c_str());
    const std::uint64_t violations = table.violations ? table.violations() : 0;
    std::fprintf(results, "%s violations=%" PRIu64 "\n",
                 PositionLine("Machine:", machine.config,
                              [&](int axis) { return table.position ? table.position(axis) : 0.0; })
                     .c_str(),
                 violations);
    if (table.output_active) {
      std::fprintf(results, "%s\n", OutputsLine(machine.config, table.output_active).c_str());
    }
  }
  std::fprintf(log, "Run time on the virtual clock: %s\n", DurationText(core.Motion().ReadSeconds() - start).c_str());
  run.Close();
  core.ports.InitPorts();  // outputs back to idle
  core.drive.SetDriveEnables(false);
  // What the simulated drives saw decides too: a run they could not follow did not do its job.
  bool sound = !simulate || ReportDrives(log, machine.config, table.violations ? table.violations() : 0,
                                         watch ? watch->AxesAway() : std::vector<int>{});
  if (moves && !moves->Finish(moves_file.release())) {
    std::fprintf(log, "%s\n", moves->WriteError().c_str());
    sound = false;
  }
  if (machine.shutdown.Requested() || !sound) return kHeadlessStopped;
  return run.ReachedEnd() ? kHeadlessReachedEnd : kHeadlessStopped;
}

}  // namespace moltrane
