/*
 * Checks how durations, seconds and dates are written as text, and how a date becomes seconds
 * counted from the start of 1980. The text tests compare exact strings, including negative input:
 * a duration gives a clock error text, plain seconds give an empty string.
 */
#include "report/time_text.h"

#include <gtest/gtest.h>

namespace moltrane {
namespace {

TEST(DurationText, ReadsAsTheLogsWriteIt) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Seconds are cut to two decimals, not rounded: 59.999 reads 59.99, so it cannot show as 60.00
  // seconds.
  const Case cases[] = {
      {-1, "* clock error *"},
      {0, "Instantaneous."},
      {0.009, "Instantaneous."},
      {0.5, "0.50 seconds."},
      {125.5, "2 minutes and 5.50 seconds."},
      {3600.5, "1 Hour and 0.50 seconds."},
      {7201, "2 Hours and 1.00 seconds."},
      {61, "1 minute and 1.00 seconds."},
      {60, "1 minute and 0.00 seconds."},
      {3661.25, "1 Hour 1 minute and 1.25 seconds."},
      {59.999, "59.99 seconds."},
  };
  for (const Case& c : cases) EXPECT_EQ(DurationText(c.seconds), c.text) << c.seconds;
}

TEST(SecondsText, TwoDecimalsAndTheEdges) {
  EXPECT_EQ(SecondsText(0.004), "0.00");
  EXPECT_EQ(SecondsText(83.27), "83.27");
  EXPECT_EQ(SecondsText(-0.5), "");
  EXPECT_EQ(SecondsText(1.005e3), "1005.00");
}

TEST(DateTimeText, PadsEveryFieldButTheYear) {
  EXPECT_EQ(DateTimeText(DateTime{2005, 2, 1, 9, 5, 3, 7}), "02/01/2005:09:05:03.07");
  EXPECT_EQ(DateTimeText(DateTime{2005, 3, 12, 14, 5, 9, 33}), "03/12/2005:14:05:09.33");
}

TEST(ClockSeconds, CountsFrom1980WithLeapYears) {
  EXPECT_DOUBLE_EQ(ClockSeconds(DateTime{1980, 1, 1, 0, 0, 0, 0}), 0.0);
  EXPECT_DOUBLE_EQ(ClockSeconds(DateTime{1981, 1, 1, 0, 0, 0, 0}), 366 * 86400.0);
  // January and leap-year February give 31 + 29 days; 50 hundredths add the half second in 3.5.
  EXPECT_DOUBLE_EQ(ClockSeconds(DateTime{1980, 3, 1, 1, 2, 3, 50}),
                   (31 + 29) * 86400.0 + 3600 + 120 + 3.5);
}

}  // namespace
}  // namespace moltrane
