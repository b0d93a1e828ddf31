#pragma once
// A number as the configuration dialogs print it in their running texts: fixed notation with at
// most `max_decimals` places, trailing zeros dropped but one digit kept after the point, so 90
// reads "90.0" and 0.000250 reads "0.00025".
#include <string>

namespace moltrane {

std::string DecimalText(double value, int max_decimals);

}  // namespace moltrane
