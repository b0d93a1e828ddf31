/*
 * Writes the opening lines of the start-up report, each step sending its text to the reporter at
 * once and keeping nothing between calls. Memory size and port addresses are read from the system
 * facts at the moment of the call.
 */
#include "ui/startup_report.h"

#include <cstdio>

#include "report/time_text.h"

namespace moltrane {

namespace {
const std::string kRule(53, '=');
}

void ReportTitle(Reporter& reporter, const DateTime& now) {
  reporter.Trace(kRule);
  reporter.ReportLine(std::string(kTitleText) + " (DPMI) " + DateTimeText(now));
  reporter.ReportLine(kRule);
}

// Units are decimal and the test is strict: 2,500,000 bytes give "  2.50 M", while exactly
// 1,000,000 still give "1000.00 k". The width of 6 pads short numbers and does not cut long ones.
std::string FreeMemoryText(double bytes) {
  char buffer[64];
  if (bytes > 1'000'000) {
    std::snprintf(buffer, sizeof buffer, "%6.2f M", bytes / 1'000'000);
  } else {
    std::snprintf(buffer, sizeof buffer, "%6.2f k", bytes / 1'000);
  }
  return buffer;
}

void ReportFreeMemory(Reporter& reporter, SystemFacts& facts) {
  reporter.ReportLine("Free RAM (largest possible file): " +
                      FreeMemoryText(static_cast<double>(facts.FreeMemoryBytes())));
}

// Every processor this program runs on has its floating-point unit built in.
void ReportMathUnit(Reporter& reporter) {
  reporter.ReportLine("80387 or internal math co-processor present.");
}

void ReportParallelPorts(Reporter& reporter, SystemFacts& facts) {
  reporter.ReportLine("BIOS reports available parallel ports on this machine: ");
  const auto bases = facts.ParallelPortBases();
  for (int n = 1; n <= 3; ++n) {
    reporter.ReportText("  LPT" + std::to_string(n));
    // LPT numbers start at 1 and the bases at index 0. A base other than these three, zero
    // included, is reported as not installed.
    switch (bases[static_cast<std::size_t>(n - 1)]) {
      case 0x378: reporter.ReportLine(" at address $378. (888D)."); break;
      case 0x278: reporter.ReportLine(" at address $278. (632D)"); break;
      case 0x3BC: reporter.ReportLine(" at address $3BC. (956D)"); break;
      default: reporter.ReportLine(" -not installed- "); break;
    }
  }
  reporter.ReportLine("Be aware that some cards may be physically present and not reported to BIOS.");
}

}  // namespace moltrane
