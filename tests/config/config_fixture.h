#pragma once
// Helpers of the configuration tests; the machine they load into is support/config_machine.h.
#include <string>
#include <vector>

#include "support/config_machine.h"

namespace moltrane::testing {

// Joins lines with CR LF, each line ended.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Empty when equal, else the first line that differs in each: keeps failures readable.
inline std::string FirstDifference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  std::size_t line = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < got.size() && i < want.size() && got[i] == want[i]; ++i) {
    if (got[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  auto line_at = [start](const std::string& text) {
    const auto end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  };
  return "line " + std::to_string(line) + ": got [" + line_at(got) + "] want [" + line_at(want) +
         "]";
}

}  // namespace moltrane::testing
