#pragma once
// Searching an editor's text: a line at a time, from a given line to the last, without
// wrapping round to the top, letters compared without regard to case.
#include <optional>
#include <string_view>

#include "tui/text_buffer.h"

namespace moltrane {

// Where the first match at or after line `from_line` starts; nothing for an empty text or
// when no line from there on holds it.
std::optional<TextBuffer::Position> FindText(const TextBuffer& buffer, std::string_view text, int from_line);

}  // namespace moltrane
