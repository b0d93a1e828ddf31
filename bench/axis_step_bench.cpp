// One full three-axis step on the simulated ports: three PrepareStep, WritePulse, DelayTicks of
// 0 and WriteOutputs, with the simulated machine decoding every register write.
#include <benchmark/benchmark.h>

#include "config/machine_config.h"
#include "config/run_state.h"
#include "motion/axis_drive.h"
#include "motion/port_bank.h"
#include "motion/time_base.h"
#include "sim/sim_machine.h"

namespace {

using namespace moltrane;

MachineConfig Mill() {
  MachineConfig config;
  config.General.NumberOfAxes = 3;
  for (int n = 1; n <= 3; ++n) {
    AxisConfig& axis = config.Axis(n);
    axis.PortIndex = 1;
    axis.StepPin = static_cast<std::uint8_t>(2 * n);
    axis.DirPin = static_cast<std::uint8_t>(2 * n + 1);
    axis.Pulsewidth = 5;
    DeriveAxisMasks(axis);
  }
  return config;
}

template <bool kReverse>
void ThreeAxisStep(benchmark::State& state) {
  MachineConfig config = Mill();
  RunState run;
  MonotonicTickSource clock;
  TimeBase time(clock);
  time.StartTimeBase();
  SimulatedPorts ports;
  SimSettings settings;
  // At full speed every step would be flagged (pulse of 0 ticks, rate far above a drive's);
  // measure the decoding, not the growth of the violation list.
  settings.MinPulseWidth_us = 0;
  settings.MaxStepRate_hz = 0;
  SimulatedMachine sim(config, settings, clock, ports);
  PortBank bank(config, run, ports);
  AxisDrive drive(config, bank, time);
  bank.InitPorts();
  sim.Wire();
  int direction = 1;
  for (auto _ : state) {
    if (kReverse) direction = -direction;
    drive.PrepareStep(1, direction);
    drive.PrepareStep(2, direction);
    drive.PrepareStep(3, direction);
    drive.WritePulse();
    time.DelayTicks(0);
    drive.WriteOutputs();
  }
  benchmark::DoNotOptimize(sim.Axis(1).Steps());
}

// The same step with a backend that does nothing: the cost of the step-loop side alone.
class NullRegisters final : public PortRegisters {
 public:
  std::uint8_t Read(std::uint16_t) override { return 0; }
  void Write(std::uint16_t, std::uint8_t value) override { benchmark::DoNotOptimize(value); }
};

void BM_ThreeAxisStepNullPorts(benchmark::State& state) {
  MachineConfig config = Mill();
  RunState run;
  MonotonicTickSource clock;
  TimeBase time(clock);
  time.StartTimeBase();
  NullRegisters registers;
  PortBank bank(config, run, registers);
  AxisDrive drive(config, bank, time);
  bank.InitPorts();
  for (auto _ : state) {
    drive.PrepareStep(1, 1);
    drive.PrepareStep(2, 1);
    drive.PrepareStep(3, 1);
    drive.WritePulse();
    time.DelayTicks(0);
    drive.WriteOutputs();
  }
}
BENCHMARK(BM_ThreeAxisStepNullPorts);

void BM_ThreeAxisStep(benchmark::State& state) { ThreeAxisStep<false>(state); }
// Every step reverses: the direction is written on its own first, a pulse width ahead.
void BM_ThreeAxisStepReversing(benchmark::State& state) { ThreeAxisStep<true>(state); }
BENCHMARK(BM_ThreeAxisStep);
BENCHMARK(BM_ThreeAxisStepReversing);

}  // namespace

BENCHMARK_MAIN();
