/*
 * Measures how long reading the time base takes, by reading it back to back and averaging the
 * gaps, and reports the result. The mean is stored in the time base as well as returned, and it
 * alone decides which warnings appear. The timer notice is separate and clears its own setting.
 */
#include "motion/latency_report.h"

#include <cstdio>
#include <string>

namespace moltrane {

namespace {
constexpr int kReadings = 10000;
constexpr double kPoorMeanTicks = 20;
constexpr double kLongMeanTicks = 150;

std::string Microseconds(double ticks) {
  char text[32];
  std::snprintf(text, sizeof text, "%6.2f", ticks * 1000000.0 / TicksPerSecond);
  return text;
}

void InverseLine(Reporter& reporter, const char* text) {
  reporter.SetInverse(true);
  reporter.ReportLine(text);
  reporter.SetInverse(false);
}
}  // namespace

void ReportPentiumTimer(Reporter& reporter, GeneralConfig& general) {
  // Clearing the setting below means a second call prints nothing.
  if (!general.UsePentiumTimer) return;
  reporter.ReportLine("Pentium timing is not available in protected mode...");
  reporter.ReportLine("switching to 8254 timer.");
  general.UsePentiumTimer = false;
}

LatencyFigures MeasureTimingLatency(Reporter& reporter, TimeBase& time_base) {
  time_base.StartTimeBase();
  reporter.ReportText("Checking timing latency...");
  double low = 1000000.0;
  double high = 0;
  double sum = 0;
  // This reading only sets the starting point, so the loop's 10000 readings give 10000 gaps to
  // divide by.
  time_base.ReadTime();
  double previous = time_base.TimeNow;
  for (int i = 0; i < kReadings; ++i) {
    time_base.ReadTime();
    const double d = time_base.TimeNow - previous;
    previous = time_base.TimeNow;
    if (d < low) low = d;
    if (d > high) high = d;
    sum += d;
  }
  const double mean = sum / kReadings;
  time_base.MeanReadLatency = mean;
  reporter.GetConsole().ClearLine();

  reporter.ReportText("Mean 8254 timer latency: ");
  reporter.ReportText(Microseconds(mean) + " microseconds, max is: ");
  reporter.ReportText(Microseconds(high) + ", min is: ");
  reporter.ReportLine(Microseconds(low));
  // A mean of zero, from a clock that never advanced between readings, would divide by zero below.
  if (mean > 0) {
    char text[32];
    // Jitter of one mean latency is 10% of a period ten times as long: a mean of 10 ticks gives a
    // period of 100 ticks.
    std::snprintf(text, sizeof text, "%8.1f", TicksPerSecond / mean / 10);
    reporter.ReportLine(std::string("Frequency where jitter approaches 10% is: ") + text + " Hz.");
  } else {
    Console& console = reporter.GetConsole();
    console.Write("Frequency for 10% jitter is indeterminate, probably over 150 kHz...");
    console.EndLine();
  }
  // The two limits are tested independently: a mean of 200 prints all three warning lines, 50 only
  // the first, and exactly 20 none.
  if (mean > kPoorMeanTicks) {
    InverseLine(reporter, "Step performance may be poor on this system.  Consider unloading drivers/apps.");
  }
  if (mean > kLongMeanTicks) {
    InverseLine(reporter, "Long interrupt latency detected.  Moltrane will probably not run well.");
    InverseLine(reporter, "Consider running from a DOS reboot or unloading disk caches & memory managers.");
  }
  return {mean, high, low};
}

}  // namespace moltrane
