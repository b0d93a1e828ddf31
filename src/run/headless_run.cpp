/*
 * Runs one program from start to end without a person, either as a dry verification that yields a
 * time estimate or as a simulation that reports final positions, and turns the outcome into an
 * exit code. Before the program is opened, optional watchers are put around the machine's motion
 * to check the table, list the moves and record the toolpath for a plot. After the run the results
 * are printed, the ports and drives are put to rest, and only then are the move list and plot
 * finished, since a failure there also changes the exit code.
 */
#include "run/headless_run.h"

#include <cinttypes>
#include <cstring>
#include <memory>

#include "motion/motion_context.h"
#include "report/time_text.h"
#include "run/disk_source.h"
#include "run/headless_run_control.h"
#include "run/run_commands.h"
#include "run/move_list.h"
#include "run/outputs_line.h"
#include "run/svg_plot.h"
#include "run/table_watch.h"
#include "run/toolpath_merge.h"
#include "run/toolpath_recorder.h"

namespace moltrane {

std::string SixDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  // Drops the sign of a value that rounds to zero: -0.0000004 prints as "-0.000000", and behind
  // the minus there are only zeros and the point, so "0.000000" is returned. For -0.5 the 5 ends
  // the span early and the sign stays.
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

int RunHeadless(Machine& machine, const SimulatedTable& table, const HeadlessRequest& request, std::FILE* out,
                std::FILE* log) {
  if (!machine.config.Valid()) return kHeadlessBadStart;
  // Probe contacts are not recorded: no file is written but the move list.
  machine.config.General.PointFilename.clear();
  machine.motion_state.PointFilename.clear();

  if (table.wire) table.wire(machine.state.MachinePosition);

  DiskSource source(machine.problem);
  // A move list or a plot on standard output takes it for itself; the results go to the log then.
  const bool simulate = request.mode == HeadlessMode::Simulate;
  const bool list_on_out = simulate && request.moves_file == "-";
  const bool plot_on_out = request.plot_file == "-";
  std::FILE* results = list_on_out || plot_on_out ? log : out;

  struct MotionBack {  // the machine moves without the watchers again on every way out
    Machine& m;
    ~MotionBack() { m.UseMotion(m.PortMotion()); }
  } motion_back{machine};
  // Each watcher is built over the motion the machine uses at that moment, so the order here sets
  // the nesting: the recorder outermost, then the move list, then the table watch. A watcher that
  // is not wanted is simply left out of the chain.
  std::unique_ptr<TableWatch> watch;
  if (simulate && table.position) {
    watch = std::make_unique<TableWatch>(machine.Motion(), machine.config, machine.state, table.position);
    machine.UseMotion(*watch);
  }
  // Closes the file on an early return. It stays null when the list goes to standard output, so
  // that stream is never closed through it.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> moves_file(nullptr, std::fclose);
  std::unique_ptr<MoveList> moves;
  if (simulate && !request.moves_file.empty()) {
    if (!list_on_out) moves_file.reset(std::fopen(request.moves_file.c_str(), "wb"));
    if (!list_on_out && !moves_file) {
      std::fprintf(log, "Unable to create the move list %s.\n", request.moves_file.c_str());
      return kHeadlessStopped;
    }
    // The line number is asked for through the callback, not copied now, as the program is not
    // open yet. The callback refers to source, which is declared earlier and so outlives the move
    // list.
    moves = std::make_unique<MoveList>(machine.Motion(), list_on_out ? out : moves_file.get(), machine.config,
                                       machine.state, [&source] { return static_cast<long>(source.CurrentLine()); },
                                       machine.problem, request.moves_file);
    machine.UseMotion(*moves);
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> plot_file(nullptr, std::fclose);
  std::unique_ptr<SvgPlot> plot;
  std::unique_ptr<ToolpathMerge> merge;
  std::unique_ptr<ToolpathRecorder> recorder;
  if (!request.plot_file.empty()) {
    if (!plot_on_out) plot_file.reset(std::fopen(request.plot_file.c_str(), "wb"));
    if (!plot_on_out && !plot_file) {
      std::fprintf(log, "Unable to create the plot %s.\n", request.plot_file.c_str());
      return kHeadlessStopped;
    }
    plot = std::make_unique<SvgPlot>(
        machine.config, request.plot_file,
        request.plot_budget_bytes != 0 ? request.plot_budget_bytes : SvgPlot::kFineBytes);
    if (!plot->Ready()) {
      std::fprintf(log, "%s\n", plot->WriteError().c_str());
      return kHeadlessStopped;
    }
    SvgPlot& drawing = *plot;
    // Recorded pieces pass through the merge on their way to the drawing. The tolerance is a
    // callback, so the merge can ask the drawing for its present value instead of keeping the one
    // from the start.
    merge = std::make_unique<ToolpathMerge>(drawing, machine.config.AxisCount(),
                                            [&drawing] { return drawing.MergeTolerance(); });
    recorder = std::make_unique<ToolpathRecorder>(
        machine.Motion(), machine.config, machine.state, [&machine] { return ProgramOffsets(machine.Context()); },
        *merge, machine.problem);
    machine.UseMotion(*recorder);
  }

  if (!source.Open(request.program)) {
    std::fprintf(log, "%s: Unable to open file.\n", request.program.c_str());
    return kHeadlessStopped;
  }
  RunStatus status;
  HeadlessRunControl control(machine.oper, machine.config, status, results, log);
  RunCommands run(machine, source, control, status, DiskRunTexts());
  run.write_job_log = false;
  run.ResetFile();
  // Read after the file is reset, so the time logged below is the difference over the verification
  // or the cycle alone.
  const double start = machine.Motion().ReadSeconds();
  std::string estimate;
  if (request.mode == HeadlessMode::Verify) {
    run.DryVerify();
    // The estimate stands for a program whose end was reached; a stop leaves none.
    if (run.ReachedEnd() && !machine.shutdown.Requested()) {
      estimate = "Estimated run time is: " + DurationText(machine.run.estimated_run_time_s);
    } else {
      estimate = "Unable to estimate run time.";
    }
    std::fprintf(results, "%s\n", estimate.c_str());
  } else {
    run.SingleCycle();
    std::fprintf(results, "%s\n",
                 PositionLine("Position:", machine.config,
                              [&](int axis) { return machine.state.MachinePosition[static_cast<std::size_t>(axis - 1)]; })
                     .c_str());
    // A table without this callback counts as having no violations, just as one without positions
    // prints 0 for every axis.
    const std::uint64_t violations = table.violations ? table.violations() : 0;
    std::fprintf(results, "%s violations=%" PRIu64 "\n",
                 PositionLine("Machine:", machine.config,
                              [&](int axis) { return table.position ? table.position(axis) : 0.0; })
                     .c_str(),
                 violations);
    // Printed before InitPorts below, which would put the outputs back to idle and hide the state
    // the program left.
    if (table.output_active) {
      std::fprintf(results, "%s\n", OutputsLine(machine.config, table.output_active).c_str());
    }
  }
  std::fprintf(log, "Run time on the virtual clock: %s\n", DurationText(machine.Motion().ReadSeconds() - start).c_str());
  if (!source.Close()) std::fputs("Unable to properly close the file.\n", log);
  machine.ports.InitPorts();  // outputs back to idle
  machine.drive.SetDriveEnables(false);
  // What the simulated drives saw decides too: a run they could not follow did not do its job.
  bool sound = !simulate || ReportDrives(log, machine.config, table.violations ? table.violations() : 0,
                                         watch ? watch->AxesAway() : std::vector<int>{});
  // release hands the file over to Finish, so it is not closed a second time on return; for a list
  // on standard output it passes null.
  if (moves && !moves->Finish(moves_file.release())) {
    std::fprintf(log, "%s\n", moves->WriteError().c_str());
    sound = false;
  }
  if (plot) {
    const std::string name = request.program == "-" ? "standard input" : request.program;
    // Flushed before Finish completes the drawing. The result is only kept here, so that the plot
    // is still finished when the flush fails, and the failure is counted afterwards.
    const bool flushed = merge->Flush(machine.problem) == ResultCode::Ok;
    std::FILE* owned = plot_file.release();
    // The first argument is the stream to write to, the second the file opened here, which is null
    // when the plot goes to standard output. A verification adds its estimate to the title, as in
    // "name: Estimated run time is: ...".
    if (!plot->Finish(plot_on_out ? out : owned, owned,
                      estimate.empty() ? name : name + ": " + estimate) ||
        !flushed) {
      std::fprintf(log, "%s\n", plot->WriteError().c_str());
      sound = false;
    }
  }
  // A shutdown request or a failed report, list or plot outweighs a program that did reach its
  // end.
  if (machine.shutdown.Requested() || !sound) return kHeadlessStopped;
  return run.ReachedEnd() ? kHeadlessReachedEnd : kHeadlessStopped;
}

}  // namespace moltrane
