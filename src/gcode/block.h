#pragma once
// The block: one parsed line of a part program, an ordered list of words, each an upper-case
// letter with the text of its value. Values stay text; handlers read them as numbers through the
// word operations. The words have fixed-size storage and the line's text keeps its buffer from
// line to line, so parsing allocates nothing once the longest line has been seen.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace moltrane {

struct Word {
  static constexpr std::size_t kMaxValueLength = 30;

  char letter = 0;
  std::uint8_t length = 0;
  std::array<char, kMaxValueLength> value{};
  // The value text read as a number (0 when it is none), kept from the moment the word is added:
  // the handlers of a block ask for their numbers several times, and the parser has read most
  // of them already while scanning the line.
  double number = 0;

  std::string_view Value() const { return {value.data(), length}; }
};

struct Block {
  static constexpr int kMaxWords = 25;
  // A program line is read whole up to this length; the parser refuses a longer one instead of
  // cutting it, since a cut would drop words or split one.
  static constexpr std::size_t kMaxLineLength = 65536;

  std::int16_t word_count = 0;
  std::array<Word, kMaxWords> words{};  // words[0 .. word_count-1], in the order read; the rest clear
  // How many words have each letter A-Z (upper-cased): a handler asks for many letters a block
  // does not have, and the answer needs no search then.
  std::array<std::uint8_t, 26> letter_counts{};

  // The line as given (case kept, at most kMaxLineLength characters); comments are read from here.
  std::string_view Line() const { return line_text; }
  void SetLine(std::string_view text);

  std::string line_text;
};

// Word operations. Every lookup acts on the first word with the letter; letters are compared in
// upper case, so a dialect letter configured in lower case still finds its word.
void ClearBlock(Block& block);
// False when the block already holds 25 words or the text is longer than 30 characters.
bool AddWord(Block& block, char letter, std::string_view text);
// The same, for a caller that has read the text as a number already: `number` must be what the
// number rule gives for `text` (0 when it is no number).
bool AddWord(Block& block, char letter, std::string_view text, double number);
inline bool HasWord(const Block& block, char letter);
// Position 1..25 of the first word with the letter, 0 if none.
inline int WordIndex(const Block& block, char letter);
// Upper-cased value text, empty if none.
std::string WordText(const Block& block, char letter);
// The value as a number; 0 if there is no such word or its text is not a number.
double WordReal(const Block& block, char letter);
// The value rounded to the nearest integer (ties to even), held to the 32-bit range; 0 if there
// is no such word or its text is not a number.
std::int32_t WordInt(const Block& block, char letter);
// Removes the first word with the letter; the words after it move up one place.
void DeleteWord(Block& block, char letter);
// The comments of the block's line, case kept: "(...)" comments with their parentheses, joined
// without separators, and what follows a ";" without the ";". Bracketed expressions are passed
// over, so a parenthesis inside one opens no comment.
std::string CommentText(const Block& block);

// The search of WordIndex, for a letter the block has (or a character that is no letter).
int SearchWordIndex(const Block& block, char letter);

// The letter counts answer for every letter the block lacks without a search; the handlers ask
// for many of them.
inline bool HasWord(const Block& block, char letter) {
  const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  if (upper >= 'A' && upper <= 'Z') return block.letter_counts[static_cast<std::size_t>(upper - 'A')] != 0;
  return SearchWordIndex(block, letter) != 0;
}

inline int WordIndex(const Block& block, char letter) {
  const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  if (upper >= 'A' && upper <= 'Z' && block.letter_counts[static_cast<std::size_t>(upper - 'A')] == 0) return 0;
  return SearchWordIndex(block, letter);
}

}  // namespace moltrane
