#pragma once
#include <string>
#include <vector>

namespace moltrane {

// Two to four lines of the tip for a day of the month 1..31; empty on days without one.
std::vector<std::string> TipOfTheDay(int day_of_month);

}  // namespace moltrane
