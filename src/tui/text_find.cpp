/*
 * Runs a case-blind std::search over each line in turn and returns the first hit as line and byte
 * column; a match cannot span two lines.
 */
#include "tui/text_find.h"

#include <algorithm>
#include <cctype>

namespace moltrane {

namespace {

bool SameLetter(char a, char b) {
  // toupper is undefined for negative values, which a plain char above 127 may be.
  return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

}  // namespace

std::optional<TextBuffer::Position> FindText(const TextBuffer& buffer, std::string_view text, int from_line) {
  if (text.empty()) return std::nullopt;
  for (int line = std::max(from_line, 0); line < buffer.LineCount(); ++line) {
    const std::string& content = buffer.Line(line);
    const auto match = std::search(content.begin(), content.end(), text.begin(), text.end(), SameLetter);
    if (match != content.end()) return TextBuffer::Position{line, static_cast<int>(match - content.begin())};
  }
  return std::nullopt;
}

}  // namespace moltrane
