#include "gcode/block.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gcode/number_text.h"

namespace moltrane {

namespace {
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The count of the letter's words, or null for a character that is no letter.
std::uint8_t* LetterCount(Block& block, char letter) {
  const char upper = Upper(letter);
  return upper >= 'A' && upper <= 'Z' ? &block.letter_counts[static_cast<std::size_t>(upper - 'A')] : nullptr;
}

const Word* FindWord(const Block& block, char letter) {
  const int i = WordIndex(block, letter);
  return i == 0 ? nullptr : &block.words[i - 1];
}
}  // namespace

void Block::SetLine(std::string_view text) {
  line_text.assign(text.data(), std::min(text.size(), kMaxLineLength));
}

void ClearBlock(Block& block) {
  // The words past the count are clear already.
  for (int n = 0; n < block.word_count; ++n) {
    block.words[n].letter = 0;
    block.words[n].length = 0;
  }
  block.word_count = 0;
  block.letter_counts.fill(0);
}

bool AddWord(Block& block, char letter, std::string_view text) {
  return AddWord(block, letter, text, NumberOrZero(text));
}

bool AddWord(Block& block, char letter, std::string_view text, double number) {
  if (block.word_count >= Block::kMaxWords || text.size() > Word::kMaxValueLength) return false;
  Word& word = block.words[block.word_count++];
  if (std::uint8_t* count = LetterCount(block, letter)) ++*count;
  word.letter = letter;
  word.length = static_cast<std::uint8_t>(text.size());
  // At most 30 characters: a plain loop, cheaper than a call to copy them.
  for (std::size_t k = 0; k < text.size(); ++k) word.value[k] = text[k];
  word.number = number;
  return true;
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

double WordReal(const Block& block, char letter) {
  const Word* word = FindWord(block, letter);
  return word == nullptr ? 0.0 : word->number;
}

std::int32_t WordInt(const Block& block, char letter) {
  const double rounded = RoundHalfEven(WordReal(block, letter));
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(rounded, kLow, kHigh));
}

void DeleteWord(Block& block, char letter) {
  const int i = WordIndex(block, letter);
  if (i == 0) return;
  if (std::uint8_t* count = LetterCount(block, letter)) --*count;
  std::copy(block.words.begin() + i, block.words.begin() + block.word_count,
            block.words.begin() + i - 1);
  --block.word_count;
  block.words[block.word_count] = Word{};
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
