/*
 * Turns a broken-down date and time into a stamp or a count of seconds, and a length in seconds
 * into text. The functions keep no state, so they can be called in any order. A run takes two
 * ClockSeconds values and logs their difference, while the run commands pass measured times to
 * DurationText. The two duration texts treat fractions differently: SecondsText rounds to
 * hundredths and DurationText cuts them off.
 */
#include "report/time_text.h"

#include <cmath>
#include <cstdio>

namespace moltrane {

namespace {

// Pads to at least two digits and never shortens: 5 gives "05", 123 stays "123".
std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

std::string DateTimeText(const DateTime& now) {
  return TwoDigits(now.month) + "/" + TwoDigits(now.day) + "/" + std::to_string(now.year) + ":" +
         TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second) + "." +
         TwoDigits(now.hundredths);
}

double ClockSeconds(const DateTime& now) {
  // February holds its common-year length here; the month loop adds the leap day. For 1 March 1980
  // the loop gives 31 + 29 = 60 days, so the result is 5184000 seconds.
  static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  long days = 0;
  for (int year = 1980; year < now.year; ++year) days += IsLeapYear(year) ? 366 : 365;
  // The bound of 12 keeps the table index in range when the month is too large.
  for (int month = 1; month < now.month && month <= 12; ++month) {
    days += kMonthDays[month - 1] + ((month == 2 && IsLeapYear(now.year)) ? 1 : 0);
  }
  days += now.day - 1;
  return static_cast<double>(days) * 86400.0 + now.hour * 3600.0 + now.minute * 60.0 +
         now.second + now.hundredths / 100.0;
}

std::string SecondsText(double seconds) {
  if (seconds < 0) return "";
  // Without this, 0.007 would be rounded up to "0.01" by the format below.
  if (std::fabs(seconds) < 0.01) return "0.00";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", seconds);
  return buffer;
}

std::string DurationText(double seconds) {
  if (seconds < 0) return "* clock error *";
  if (seconds < 0.01) return "Instantaneous.";
  long hours = 0;
  long minutes = 0;
  long whole = 0;
  double rest = seconds;
  // Counted by subtraction, as the clock text always was: a remainder of exactly one unit
  // counts as a whole unit.
  if (rest >= 3600) {
    hours = static_cast<long>(rest / 3600);
    rest -= hours * 3600.0;
    // These two loops correct a quotient that floating-point rounding left one unit too low or too
    // high, so the rest ends up from 0 to below 3600.
    while (rest >= 3600) { ++hours; rest -= 3600; }
    while (rest < 0) { --hours; rest += 3600; }
  }
  if (rest >= 60) {
    minutes = static_cast<long>(rest / 60);
    rest -= minutes * 60.0;
    while (rest >= 60) { ++minutes; rest -= 60; }
    while (rest < 0) { --minutes; rest += 60; }
  }
  if (rest >= 1) {
    whole = static_cast<long>(rest);
    rest -= static_cast<double>(whole);
  }
  // The cast cuts off, so 5.999 seconds reads "5.99".
  int hundredths = static_cast<int>(rest * 100);
  // A rest just under 1 can reach 100 when multiplied; the cap keeps the field at two digits.
  if (hundredths > 99) hundredths = 99;

  std::string text;
  if (hours == 1) text += "1 Hour ";
  else if (hours > 1) text += std::to_string(hours) + " Hours ";
  if (minutes == 1) text += "1 minute ";
  else if (minutes > 1) text += std::to_string(minutes) + " minutes ";
  if (hours > 0 || minutes > 0) text += "and ";
  text += std::to_string(whole) + "." + TwoDigits(hundredths) + " seconds.";
  return text;
}

}  // namespace moltrane
