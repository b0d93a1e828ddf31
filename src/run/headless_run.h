#pragma once
// The headless runs: -VERIFY PROGRAM dry-verifies a program from disk and prints the estimate;
// -SIMULATE PROGRAM [-MOVES FILE] runs it once on the simulated machine and prints where the
// machine went. Both read the program forward (PROGRAM "-" is standard input), answer every
// question by the headless operator's rule and write no file but the move list and the plot.
//
// -PLOT FILE, with either mode, draws the toolpath as an SVG ("-PLOT -": standard output).
//
// Standard output, the contract of these modes:
//   LINE: CODE TEXT                  each block whose result is not 0 ("|" shown as a blank)
//   Estimated run time is: ...       -VERIFY ("Unable to estimate run time." when it failed)
//   Position: X=... Y=...            -SIMULATE: MachinePosition, native units, 6 decimals
//   Machine: X=... Y=... violations=N   the simulated table and its timing violations
//   Outputs: SPINDLE_ON_(OUTPUT)=0 ...  every enabled output line as the simulated pins show it
// With the move list or the plot on standard output ("-MOVES -", "-PLOT -") these lines go to
// the log.
// The log, besides the answers: "The simulated drives saw N timing violations.", "The table
// ended away from the machine position on axis X." and "Unable to write the move list FILE: "
// with the reason, and the same for the plot ("Unable to write the plot FILE: ").
// Exit status: 0 the program end was reached; 1 a problem or a shut-down stopped the run, the
// simulated drives saw a fault, or the program, the move list or the plot could not be opened or
// written.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "run/machine.h"

namespace moltrane {

enum class HeadlessMode : std::uint8_t { Verify, Simulate };

struct HeadlessRequest {
  HeadlessMode mode = HeadlessMode::Verify;
  std::string program;     // a file name, or "-" for standard input
  std::string moves_file;  // -SIMULATE only; empty: no move list
  std::string plot_file;   // empty: no toolpath picture
  std::uint64_t plot_budget_bytes = 0;  // the size up to which the plot draws every move; 0: its own
};

// What the runner needs of the simulated machine behind the registers.
struct SimulatedTable {
  // Puts motors and table at these positions (native units), as the position restore left them.
  std::function<void(const AxisReals& positions)> wire;
  std::function<double(int axis)> position;
  std::function<std::uint64_t()> violations;
  // Whether output line 1..17 is at its active level on the simulated pins.
  std::function<bool(int line)> output_active;
};

constexpr int kHeadlessReachedEnd = 0;
constexpr int kHeadlessStopped = 1;
constexpr int kHeadlessBadStart = 2;

// Runs the request on a machine whose start-up has loaded the configuration, on a virtual clock
// and the simulated ports: never real ones.
int RunHeadless(Machine& machine, const SimulatedTable& table, const HeadlessRequest& request, std::FILE* out,
                std::FILE* log);

// A value with six decimals, "-0.000000" never: a position a step count left a hair below zero
// is printed as zero.
std::string SixDecimals(double value);
// "Position:" or "Machine:" and " X=1.000000" for every axis.
std::string PositionLine(const char* head, const MachineConfig& config, const std::function<double(int)>& position);

}  // namespace moltrane
