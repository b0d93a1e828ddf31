/*
 * Runs the latency measurement against scripted tick sources, so the printed figures and warnings
 * depend on chosen tick counts and not on the machine's real clock. Measure wires a console,
 * reporter, source and time base together and hands back the printed lines with the mean. The
 * tests then check the exact text, the thresholds at which warnings appear, and the fallback from
 * the Pentium timer.
 */
#include "motion/latency_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"

namespace moltrane {
namespace {

// Advances by `wide` ticks on the first `wide_reads` readings after the start, then `step`.
class PatternSource final : public TickSource {
 public:
  PatternSource(std::uint64_t step, std::uint64_t wide, int wide_reads)
      : step_(step), wide_(wide), wide_reads_(wide_reads) {}
  std::uint64_t Read() override {
    // The first two readings always advance by step_, and && leaves wide_reads_ untouched until
    // they are past. With step 150, wide 151 and one wide reading, the counts run 150, 300, 451,
    // 601.
    count_ += reads_++ >= 2 && wide_reads_-- > 0 ? wide_ : step_;
    return count_;
  }
  std::uint64_t Peek() const override { return count_; }
  // Moves the clock without counting as a reading, so a sleep does not shift where the wide
  // readings fall.
  void Sleep(std::uint64_t ticks) override { count_ += ticks; }
  bool RealTime() const override { return false; }

 private:
  std::uint64_t count_ = 0;
  std::uint64_t step_;
  std::uint64_t wide_;
  int wide_reads_;
  int reads_ = 0;
};

// Holds its own vector of lines because the console they come from is local to Measure.
struct Report {
  std::vector<MemoryConsole::Line> lines;
  double mean;
};

Report Measure(std::uint64_t step, std::uint64_t wide = 0, int wide_reads = 0) {
  MemoryConsole console;
  Reporter reporter(console);
  PatternSource source(step, wide, wide_reads);
  TimeBase time(source);
  const LatencyFigures figures = MeasureTimingLatency(reporter, time);
  // The measurement must also leave its mean in the time base, exactly equal to the returned one.
  EXPECT_EQ(time.MeanReadLatency, figures.mean_ticks);
  return {console.Lines(), figures.mean_ticks};
}

const char* const kPoor =
    "Step performance may be poor on this system.  Consider unloading drivers/apps.";
const char* const kLong = "Long interrupt latency detected.  Moltrane will probably not run well.";
const char* const kReboot =
    "Consider running from a DOS reboot or unloading disk caches & memory managers.";

TEST(LatencyReport, TwentyTicksIsShownAsMicrosecondsWithoutWarning) {
  const Report report = Measure(20);
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_EQ(report.lines[0].text,
            "Mean 8254 timer latency:  16.76 microseconds, max is:  16.76, min is:  16.76");
  // The 8254 counts at about 1193182 Hz, so a period ten times the 20-tick latency gives 1193182 /
  // 200 = 5965.9 Hz.
  EXPECT_EQ(report.lines[1].text, "Frequency where jitter approaches 10% is:   5965.9 Hz.");
}

TEST(LatencyReport, WarningsByThreshold) {
  struct Case {
    std::uint64_t step, wide;
    int wide_reads;
    double mean;
    std::vector<std::string> warnings;
  };
  // Both limits are exclusive: a mean of exactly 150 gets only the first warning, while one longer
  // reading in 10000 lifts it to 150.0001 and brings all three.
  const Case cases[] = {
      {20, 21, 100, 20.01, {kPoor}},  // 100 readings one tick longer: mean 20.01
      {25, 0, 0, 25, {kPoor}},
      {150, 0, 0, 150, {kPoor}},
      {150, 151, 1, 150.0001, {kPoor, kLong, kReboot}},
      {200, 0, 0, 200, {kPoor, kLong, kReboot}},
  };
  for (const Case& c : cases) {
    const Report report = Measure(c.step, c.wide, c.wide_reads);
    EXPECT_NEAR(report.mean, c.mean, 1e-9);
    // Must stop the test on a mismatch, since the loop below indexes past the two figure lines.
    ASSERT_EQ(report.lines.size(), 2 + c.warnings.size()) << c.mean;
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
      EXPECT_EQ(report.lines[2 + i].text, c.warnings[i]);
      EXPECT_TRUE(report.lines[2 + i].inverse);
    }
  }
  EXPECT_EQ(Measure(25).lines[1].text, "Frequency where jitter approaches 10% is:   4772.7 Hz.");
}

TEST(LatencyReport, ZeroMeanIsIndeterminateOnTheConsoleOnly) {
  MemoryConsole console;
  Reporter reporter(console);
  // A step of zero gives a zero mean, for which no finite frequency can be worked out.
  VirtualTickSource source(0);
  TimeBase time(source);
  MeasureTimingLatency(reporter, time);
  ASSERT_EQ(console.Lines().size(), 2u);
  EXPECT_EQ(console.Lines()[1].text,
            "Frequency for 10% jitter is indeterminate, probably over 150 kHz...");
}

TEST(LatencyReport, PentiumTimerIsSwitchedOff) {
  MemoryConsole console;
  Reporter reporter(console);
  GeneralConfig general;
  ReportPentiumTimer(reporter, general);
  // With the default configuration the call prints nothing.
  EXPECT_TRUE(console.Lines().empty());
  general.UsePentiumTimer = true;
  ReportPentiumTimer(reporter, general);
  ASSERT_EQ(console.Lines().size(), 2u);
  EXPECT_EQ(console.Lines()[0].text, "Pentium timing is not available in protected mode...");
  EXPECT_EQ(console.Lines()[1].text, "switching to 8254 timer.");
  // The call clears the flag in the caller's configuration as well as printing the notice.
  EXPECT_FALSE(general.UsePentiumTimer);
}

}  // namespace
}  // namespace moltrane
