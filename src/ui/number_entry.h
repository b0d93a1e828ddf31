#pragma once
// A whole number asked in a long-integer entry box: the box's initial value, its range, and the
// number read back from the text the operator accepted.
#include <optional>
#include <string>

#include "report/operator.h"

namespace moltrane {

struct NumberEntry {
  std::string title;
  std::string prompt;
  long initial = 0;
  long min = 0;
  long max = 0;
};

// The number accepted, or nothing after Esc. A text that is no whole number inside the range
// counts as no answer: the toolkit's box never gives one, but another operator might.
std::optional<long> EnterNumber(Operator& op, const NumberEntry& entry);

}  // namespace moltrane
