/*
 * Checks what the program says as it starts, and how it then waits, by running the steps on a test
 * machine and reading back its console. The report functions write through the machine's reporter,
 * which also feeds a trace file once tracing is on, and the hardware facts come from fixed values.
 * ClosingPause combines the quick start switch, the Verbose setting, the clock's date and the rows
 * already written. Its waits go to a recording input, where the tests read how many keys and
 * milliseconds were asked for.
 */
#include "ui/startup.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/startup_report.h"
#include "ui/tip_of_day.h"

namespace moltrane {
namespace {

using testing::TempDir;
using testing::TestMachine;

std::vector<std::string> Texts(const MemoryConsole& console) {
  std::vector<std::string> out;
  for (const auto& line : console.Lines()) out.push_back(line.text);
  return out;
}

TEST(StartupReport, OpeningLinesOnConsoleAndTrace) {
  TempDir dir;
  TestMachine t;
  // Tracing is switched on before the first report, since the trace is compared from its very
  // first byte.
  t.machine.reporter.trace_enabled = true;
  t.machine.reporter.trace_path = dir.File("DEBUG.TXT");
  FixedSystemFacts facts;
  facts.free_bytes = 24'500'000;
  // Base 0 stands for a port that is not there. The others are reported in hex and decimal: 0x378
  // is 888 and 0x3BC is 956.
  facts.port_bases = {0x378, 0, 0x3BC};
  ReportTitle(t.machine.reporter, t.clock.Now());
  ReportFreeMemory(t.machine.reporter, facts);
  ReportMathUnit(t.machine.reporter);
  ReportParallelPorts(t.machine.reporter, facts);
  const std::vector<std::string> expected = {
      "Moltrane 4.01   Build: 050312 (DPMI) 03/12/2005:14:05:09.33",
      std::string(53, '='),
      "Free RAM (largest possible file):  24.50 M",
      "80387 or internal math co-processor present.",
      "BIOS reports available parallel ports on this machine: ",
      "  LPT1 at address $378. (888D).",
      "  LPT2 -not installed- ",
      "  LPT3 at address $3BC. (956D)",
      "Be aware that some cards may be physically present and not reported to BIOS.",
  };
  EXPECT_EQ(Texts(t.console), expected);
  // The trace opens with a ruler of 53 equals signs that the console does not get; after it come
  // the console's lines, each ended by CR LF.
  std::string trace = std::string(53, '=') + "\r\n";
  for (const std::string& line : expected) trace += line + "\r\n";
  EXPECT_EQ(dir.Read("DEBUG.TXT"), trace);
}

TEST(StartupReport, FreeMemoryInMegabytesOrKilobytes) {
  // Megabytes start above 1,000,000 bytes, not at it: one byte more gives 1.00 M, while exactly
  // 1,000,000 is still 1000.00 k. Numbers are padded to six characters, and the seven of 1000.00
  // are kept whole.
  EXPECT_EQ(FreeMemoryText(1'000'001), "  1.00 M");
  EXPECT_EQ(FreeMemoryText(1'000'000), "1000.00 k");
  EXPECT_EQ(FreeMemoryText(512'000), "512.00 k");
}

TEST(ClosingPause, QuickSkipsVerboseWaitsQuietPauses) {
  struct Case {
    bool quick;
    bool verbose;
    int day;
    int key_waits;
    long paused_ms;
    bool tip;
  };
  // Quick start wins over Verbose: no key, no pause, no tip. Without it, Verbose waits for a key,
  // and otherwise there is a pause of 15000 ms.
  const Case cases[] = {
      {true, true, 3, 0, 0, false},
      {true, false, 3, 0, 0, false},
      {false, true, 3, 1, 0, true},
      {false, true, 1, 1, 0, false},  // no tip on the first of the month
      {false, false, 3, 0, 15000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    TestMachine t;
    // The tip is chosen by the day of the month, so the clock is set before the pause runs.
    t.clock.Set(DateTime{2026, 12, c.day, 8, 0, 0, 0});
    t.machine.config.General.Verbose = c.verbose;
    StartupSwitches switches;
    switches.quick_start = c.quick;
    RecordingConsoleInput input;
    ClosingPause(t.machine, switches, input);
    EXPECT_EQ(input.key_waits, c.key_waits);
    EXPECT_EQ(input.paused_ms, c.paused_ms);
    const auto lines = Texts(t.console);
    const bool has_tip = std::find(lines.begin(), lines.end(), "TIP OF THE DAY:") != lines.end();
    EXPECT_EQ(has_tip, c.tip);
    if (c.key_waits > 0) {
      // The prompt must be the last line with a blank one before it, so a tip has to come above
      // both.
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[lines.size() - 2], "");
      EXPECT_EQ(lines.back(), "<Press a key>");
    }
  }
}

TEST(ClosingPause, NoTipWhenTheReportReachedRowEighteen) {
  TestMachine t;
  t.clock.Set(DateTime{2026, 12, 3, 8, 0, 0, 0});
  // Seventeen lines put the next one on row 18. The third is a day that has a tip, so the date
  // alone would not keep it away.
  for (int i = 0; i < 17; ++i) t.machine.reporter.ReportLine("line");
  StartupSwitches switches;
  RecordingConsoleInput input;
  ClosingPause(t.machine, switches, input);
  const auto lines = Texts(t.console);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "TIP OF THE DAY:"), 0);
}

TEST(TipOfTheDay, TheDaysWithTips) {
  for (int day = 1; day <= 31; ++day) {
    // These four days have no tip; each other day up to the 31st must give one to four lines.
    const bool none = day == 1 || day == 2 || day == 11 || day == 16;
    const auto tip = TipOfTheDay(day);
    EXPECT_EQ(tip.empty(), none) << day;
    if (!none) {
      EXPECT_GE(tip.size(), 1u);
      EXPECT_LE(tip.size(), 4u);
    }
  }
}

}  // namespace
}  // namespace moltrane
