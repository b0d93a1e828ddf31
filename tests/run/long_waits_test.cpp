// Long waits of a run on the virtual clock: a timed dwell runs its full time in a few clock
// readings, a key scheduled inside it still ends it at its tick, and a prompt that only a key
// can end is answered by the headless operator after its time.
#include <gtest/gtest.h>

#include "disk_program_fixture.h"
#include "headless_rig.h"
#include "support/io_rig.h"

namespace moltrane {
namespace {

constexpr std::uint64_t Ticks(double seconds) {
  return static_cast<std::uint64_t>(seconds * kTicksPerSecond);
}

TEST(LongWaits, AHeadlessDwellOfFourHundredSecondsRunsItsFullTime) {
  testing::HeadlessRig rig;
  rig.op.SetClock(&rig.ticks);
  EXPECT_EQ(rig.Run(HeadlessMode::Simulate, "G4 P400\nM30\n"), kHeadlessReachedEnd);
  const std::string log = rig.log.Text();
  EXPECT_EQ(log.find("Key: Esc"), std::string::npos) << log;
  EXPECT_NE(log.find("Run time on the virtual clock: 6 minutes and 40.00 seconds."),
            std::string::npos)
      << log;
  EXPECT_GE(rig.ticks.Peek(), Ticks(400));
  EXPECT_LT(rig.ticks.Peek(), Ticks(401));
  EXPECT_LT(rig.ticks.ReadCount(), 1000u);  // a reading per tick: 477 million
}

TEST(LongWaits, AKeyScheduledInsideADwellEndsItAtItsTick) {
  testing::DiskProgramRig rig;
  const std::uint64_t start = rig.ticks.Peek();
  rig.sim.ScheduleKey(start + Ticks(100), 'x');
  rig.RunProgram({"G4 P400", "M2"});
  EXPECT_TRUE(rig.run->ReachedEnd());
  EXPECT_FALSE(rig.op.KeyWaiting());  // the dwell took the key
  const double took_s = static_cast<double>(rig.ticks.Peek() - start) / kTicksPerSecond;
  EXPECT_NEAR(took_s, 100, 0.01);
  EXPECT_LT(rig.ticks.ReadCount(), 1000u);
}

TEST(LongWaits, AHeadlessStartInhibitPromptPollsOnceAMillisecondUntilItsEsc) {
  testing::HeadlessRig rig;
  rig.op.SetClock(&rig.ticks);
  MachineConfig& config = rig.machine.config;
  testing::EnableLine(config, io::kStartInhibit, 15, true, 2);
  config.General.StartInhibit = true;  // the prompt, not a silent refusal
  rig.dir.Write("p.cnc", "G0 X1\nM30\n");
  SimulatedMachine sim(config, rig.sim_settings, rig.ticks, rig.ports);
  sim.ForceInput(io::kStartInhibit, true);  // held for ever
  const SimulatedTable table{[&](const AxisReals& at) { sim.Wire(at); },
                             [&](int axis) { return sim.TablePosition(axis); },
                             [&] { return sim.ViolationCount(); }};
  const HeadlessRequest request{HeadlessMode::Simulate, rig.dir.File("p.cnc"), ""};
  rig.machine.ports.InitPorts();
  EXPECT_EQ(RunHeadless(rig.machine, table, request, rig.out.file, rig.log.file), kHeadlessStopped);
  const std::string log = rig.log.Text();
  EXPECT_NE(log.find("Key: Esc, the wait of Active I/O Line was not answered in 300 seconds"),
            std::string::npos)
      << log;
  EXPECT_EQ(rig.machine.state.MachinePosition[0], 0);
  EXPECT_GE(rig.ticks.Peek(), Ticks(300));
  EXPECT_LT(rig.ticks.Peek(), Ticks(301));
  EXPECT_LT(rig.ticks.ReadCount(), 400000u);  // about one a millisecond; one a tick: 358 million
}

}  // namespace
}  // namespace moltrane
