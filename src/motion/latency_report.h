#pragma once
// The start-up timing check: the time-stamp-counter notice and the measurement of the time
// base's read latency with its report lines and warnings.
#include "config/machine_config.h"
#include "motion/time_base.h"
#include "report/reporter.h"

namespace moltrane {

struct LatencyFigures {
  double mean_ticks = 0;
  double max_ticks = 0;
  double min_ticks = 0;
};

// When UsePentiumTimer is set: its two report lines, and the setting is cleared.
void ReportPentiumTimer(Reporter& reporter, GeneralConfig& general);
// StartTimeBase, 10 000 readings, MeanReadLatency stored, the report lines and the warnings.
LatencyFigures MeasureTimingLatency(Reporter& reporter, TimeBase& time_base);

}  // namespace moltrane
