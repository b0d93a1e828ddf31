#pragma once
// Whether a written INI-form file holds every value whole: the layer keeps 80 characters of a
// line, written or read, so a value too long for its line (a real of 1e155 written with 12
// decimals) is cut. A line of exactly 80 may have been. Fixed-point checks on a rewrite hold only
// for files whose lines are all shorter.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "config/ini_file.h"

namespace moltrane::fuzz {

inline bool LinesFit(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::size_t length = end - start;
    if (length > 0 && text[end - 1] == '\r') --length;
    if (length >= IniFile::kMaxLineLength) return false;
    start = end + 1;
  }
  return true;
}

// The file up to its VARS section. A variable is stored trimmed and cut to its length, so a
// value the cut left ending in a blank loses that blank at the next load: VARS settles one load
// later than the rest.
inline std::string_view BeforeVars(std::string_view file) {
  return file.substr(0, std::min(file.size(), file.find("\r\n[VARS]\r\n")));
}

}  // namespace moltrane::fuzz
