#include "ui/decimal_text.h"

#include <algorithm>
#include <cstdio>

namespace moltrane {

std::string DecimalText(double value, int max_decimals) {
  const int decimals = std::clamp(max_decimals, 1, 15);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  const std::size_t point = out.find('.');
  if (point == std::string::npos) return out;  // inf or nan
  std::size_t end = out.size();
  while (end > point + 2 && out[end - 1] == '0') --end;
  out.resize(end);
  // A small negative value that prints as zero is zero to the reader.
  if (out.find_first_not_of("-0.") == std::string::npos && out[0] == '-') out.erase(0, 1);
  return out;
}

}  // namespace moltrane
