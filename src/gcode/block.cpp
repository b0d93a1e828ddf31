#include "gcode/block.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "gcode/number_text.h"

namespace moltrane {

namespace {
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The first-word entry of the letter, or null for a character that is no letter.
std::uint8_t* FirstWord(Block& block, char letter) {
  const int slot = LetterSlot(letter);
  return slot >= 0 ? &block.first_words[static_cast<std::size_t>(slot)] : nullptr;
}

const Word* FindWord(const Block& block, char letter) {
  const int i = WordIndex(block, letter);
  return i == 0 ? nullptr : &block.words[i - 1];
}
}  // namespace

void Block::StoreLine(std::string_view text) {
  const std::size_t length = std::min(text.size(), kMaxLineLength);
  // A line given from this buffer is no longer than the buffer is already, so growing never
  // moves text still to be copied; such a line is moved as overlapping text must be.
  const auto from = reinterpret_cast<std::uintptr_t>(text.data());
  const auto buffer = reinterpret_cast<std::uintptr_t>(line_buffer.data());
  if (from - buffer < line_buffer.size()) {
    std::memmove(line_buffer.data(), text.data(), length);
  } else {
    if (line_buffer.size() <= length + kLinePadding) line_buffer.resize(length + 1 + kLinePadding);
    detail::CopyText(line_buffer.data(), text.data(), length);
  }
  line_buffer[length] = '\0';
  line_length = length;
}

void ClearBlock(Block& block) {
  // The words past the count are clear already.
  for (int n = 0; n < block.word_count; ++n) {
    block.words[n].letter = 0;
    block.words[n].length = 0;
  }
  block.word_count = 0;
  block.first_words.fill(0);
}

bool AddWord(Block& block, char letter, std::string_view text) {
  return AddWord(block, letter, text, NumberOrZero(text));
}

int SearchWordIndex(const Block& block, char letter) {
  const char wanted = Upper(letter);
  for (int i = 0; i < block.word_count; ++i) {
    if (Upper(block.words[i].letter) == wanted) return i + 1;
  }
  return 0;
}

std::string WordText(const Block& block, char letter) {
  const Word* word = FindWord(block, letter);
  if (word == nullptr) return {};
  std::string text(word->Value());
  for (char& c : text) c = Upper(c);
  return text;
}

std::int32_t RoundedWordInt(double value) {
  const double rounded = RoundHalfEven(value);
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(rounded, kLow, kHigh));
}

void DeleteWord(Block& block, char letter) {
  const int i = WordIndex(block, letter);
  if (i == 0) return;
  // The words after it move up one place, and with them the first words among them: each letter
  // whose first word moves has it one place earlier, and the deleted letter's next word, if any,
  // becomes its first. Words before it keep their places and their letters' first words.
  if (std::uint8_t* first = FirstWord(block, letter)) *first = 0;
  for (int n = i; n < block.word_count; ++n) {
    const Word& moved = block.words[n];
    block.words[n - 1] = moved;
    std::uint8_t* first = FirstWord(block, moved.letter);
    if (first != nullptr && (*first == 0 || *first == n + 1)) *first = static_cast<std::uint8_t>(n);
  }
  --block.word_count;
  // A place past the count needs only its letter and length cleared, as ClearBlock leaves it:
  // AddWord writes the rest.
  Word& freed = block.words[static_cast<std::size_t>(block.word_count)];
  freed.letter = 0;
  freed.length = 0;
}

std::string CommentText(const Block& block) {
  std::string comment;
  int depth = 0;
  bool open = false;
  bool in_bracket = false;
  for (const char c : block.Line()) {
    if (in_bracket) {
      if (c == ']') in_bracket = false;
      continue;
    }
    if (!open && c == '[') {
      in_bracket = true;
      continue;
    }
    if (open) comment.push_back(c);
    if (c == '(') {
      if (depth >= 0 && ++depth == 1) {
        comment.push_back(c);
        open = true;
      }
    } else if (c == ')' && open && depth > 0) {
      if (--depth == 0) open = false;
    } else if (c == ';' && depth == 0) {
      depth = -1;
      open = true;
    }
  }
  return comment;
}

}  // namespace moltrane
