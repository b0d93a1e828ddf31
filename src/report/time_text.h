#pragma once
// Time stamps and durations as the logs and the run-completion messages write them.
#include <string>

#include "platform/wall_clock.h"

namespace moltrane {

// "MM/DD/YYYY:HH:MM:SS.hh"
std::string DateTimeText(const DateTime& now);
// Seconds since 1 January 1980 00:00 of the given date and time.
double ClockSeconds(const DateTime& now);
// "0.00" below 0.01, two decimals otherwise, empty for a negative value.
std::string SecondsText(double seconds);
// "2 minutes and 5.50 seconds." and its relatives.
std::string DurationText(double seconds);

}  // namespace moltrane
