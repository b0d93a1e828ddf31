/*
 * Sizes an entry box from the allowed range, then checks the returned text again before trusting
 * it as a number.
 */
#include "ui/number_entry.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace moltrane {

namespace {

std::size_t Digits(long value) { return std::to_string(value).size(); }

}  // namespace

std::optional<long> EnterNumber(Operator& op, const NumberEntry& entry) {
  // The minus sign counts as a character, so a range of -10 to 99 needs width 3, set by the
  // minimum.
  const std::size_t width = Digits(entry.max) > Digits(entry.min) ? Digits(entry.max) : Digits(entry.min);
  const EntryBox box{entry.title, entry.prompt, EntryKind::Integer, width, static_cast<double>(entry.min),
                     static_cast<double>(entry.max)};
  std::string text = std::to_string(entry.initial);
  if (!op.Enter(box, text)) return std::nullopt;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const char* start = text.c_str() + first;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an older ERANGE would reject a good
  // number.
  errno = 0;
  const long value = std::strtol(start, &end, 10);
  while (*end == ' ') ++end;
  if (end == start || *end != '\0' || errno == ERANGE) return std::nullopt;
  if (value < entry.min || value > entry.max) return std::nullopt;
  return value;
}

}  // namespace moltrane
