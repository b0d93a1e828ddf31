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
  run.block_result = [out](std::int32_t line, ResultCode code, const std::string& text) {
    std::string shown = text;  // each "|" one blank, nothing else changed
    for (char& c : shown)
      if (c == '|') c = ' ';
    std::fprintf(out, "%" PRId32 ": %d %s\n", line, ToInt(code), shown.c_str());
    std::fflush(out);
  };

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> moves_file(nullptr, std::fclose);
  std::unique_ptr<MoveList> moves;
  if (request.mode == HeadlessMode::Simulate && !request.moves_file.empty()) {
    moves_file.reset(std::fopen(request.moves_file.c_str(), "wb"));
    if (!moves_file) {
      std::fprintf(log, "Unable to create the move list %s.\n", request.moves_file.c_str());
      return kHeadlessBadStart;
    }
    moves = std::make_unique<MoveList>(core.PortMotion(), moves_file.get(), machine.config, machine.state,
                                       [&run] { return static_cast<long>(run.source.CurrentLine); });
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
    std::fprintf(out, "%s\n",
                 PositionLine("Position:", machine.config,
                              [&](int axis) { return machine.state.MachinePosition[static_cast<std::size_t>(axis - 1)]; })
                     .c_str());
    const std::uint64_t violations = table.violations ? table.violations() : 0;
    std::fprintf(out, "%s violations=%" PRIu64 "\n",
                 PositionLine("Machine:", machine.config,
                              [&](int axis) { return table.position ? table.position(axis) : 0.0; })
                     .c_str(),
                 violations);
    if (table.output_active) {
      std::fprintf(out, "%s\n", OutputsLine(machine.config, table.output_active).c_str());
    }
  }
  std::fprintf(log, "Run time on the virtual clock: %s\n", DurationText(core.Motion().ReadSeconds() - start).c_str());
  run.Close();
  core.ports.InitPorts();  // outputs back to idle
  core.drive.SetDriveEnables(false);
  if (machine.shutdown.Requested()) return kHeadlessStopped;
  return run.ReachedEnd() ? kHeadlessReachedEnd : kHeadlessStopped;
}

}  // namespace moltrane
