/*
 * One clock reading supplies both the calendar fields and the hundredths, so they agree.
 */
#include "platform/wall_clock.h"

#include <ctime>

namespace moltrane {

DateTime SystemWallClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  // tm months count from 0; 987,654,321 ns truncates to 98 hundredths.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1,  local.tm_mday,
                  local.tm_hour,        local.tm_min,      local.tm_sec,
                  static_cast<int>(ts.tv_nsec / 10'000'000)};
}

}  // namespace moltrane
