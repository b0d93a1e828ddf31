#pragma once
// The block: one parsed line of a part program, an ordered list of words, each an upper-case
// letter with the text of its value. Values stay text; handlers read them as numbers through the
// word operations. The words have fixed-size storage and the line's text keeps its buffer from
// line to line, so parsing allocates nothing once the longest line has been seen.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  // words[0 .. word_count-1], in the order read; the rest have no letter and no length.
  std::array<Word, kMaxWords> words{};
  // Position 1..25 of the first word of each letter A-Z (upper-cased), 0 for none: the handlers
  // ask for many letters a block does not have and for the others several times, and none of
  // these answers needs a search then.
  std::array<std::uint8_t, 26> first_words{};

  // The line as given (case kept, at most kMaxLineLength characters); comments are read from here.
  // A NUL follows it, and the buffer holds at least kLinePadding characters from any place of the
  // line or its NUL on.
  std::string_view Line() const { return {line_buffer.data(), line_length}; }
  inline void SetLine(std::string_view text);
  static constexpr std::size_t kLinePadding = 16;
  // What SetLine does for any line; it is called for a line longer than the buffer takes yet, and
  // for one given from the buffer itself.
  void StoreLine(std::string_view text);

  // Only grows, so that a line is copied in with no allocation and no fill once the longest line
  // has been seen; what lies past the NUL is left from earlier lines.
  std::string line_buffer;
  std::size_t line_length = 0;

  // The parser's working texts, kept with the block so that their storage serves line after
  // line: the problem of the line being read and the text of a word's expression or variable.
  std::string parse_problem;
  std::string parse_word;
};

// Word operations. Every lookup acts on the first word with the letter; letters are compared in
// upper case, so a dialect letter configured in lower case still finds its word.
void ClearBlock(Block& block);
// False when the block already holds 25 words or the text is longer than 30 characters.
bool AddWord(Block& block, char letter, std::string_view text);
// The same, for a caller that has read the text as a number already: `number` must be what the
// number rule gives for `text` (0 when it is no number).
inline bool AddWord(Block& block, char letter, std::string_view text, double number);
inline bool HasWord(const Block& block, char letter);
// Position 1..25 of the first word with the letter, 0 if none.
inline int WordIndex(const Block& block, char letter);
// Upper-cased value text, empty if none.
std::string WordText(const Block& block, char letter);
// The value as a number; 0 if there is no such word or its text is not a number.
inline double WordReal(const Block& block, char letter);
// The value rounded to the nearest integer (ties to even), held to the 32-bit range; 0 if there
// is no such word or its text is not a number.
inline std::int32_t WordInt(const Block& block, char letter);
// Removes the first word with the letter; the words after it move up one place.
void DeleteWord(Block& block, char letter);
// The comments of the block's line, case kept: "(...)" comments with their parentheses, joined
// without separators, and what follows a ";" without the ";". Bracketed expressions are passed
// over, so a parenthesis inside one opens no comment.
std::string CommentText(const Block& block);

// The search of WordIndex, for a character that is no letter.
int SearchWordIndex(const Block& block, char letter);

// The place of `letter` (either case) in Block::first_words, -1 for a character that is no letter.
inline int LetterSlot(char letter) {
  const unsigned slot = static_cast<unsigned>(static_cast<unsigned char>(letter) | 0x20) - unsigned{'a'};
  return slot < 26 ? static_cast<int>(slot) : -1;
}

inline bool HasWord(const Block& block, char letter) { return WordIndex(block, letter) != 0; }

inline int WordIndex(const Block& block, char letter) {
  const int slot = LetterSlot(letter);
  if (slot >= 0) return block.first_words[static_cast<std::size_t>(slot)];
  return SearchWordIndex(block, letter);
}

// WordInt's rounding and holding to the range, for a value that needs them.
std::int32_t RoundedWordInt(double value);

// Inline, as WordInt: every block reads its codes and most of its words through them.
inline double WordReal(const Block& block, char letter) {
  const int i = WordIndex(block, letter);
  return i == 0 ? 0.0 : block.words[static_cast<std::size_t>(i - 1)].number;
}

inline std::int32_t WordInt(const Block& block, char letter) {
  const double value = WordReal(block, letter);
  // The usual code word ("G1", "M6") is a whole number in range already, which rounding and
  // holding to the range leave as it is.
  if (value >= -2147483648.0 && value <= 2147483647.0) {
    const auto whole = static_cast<std::int32_t>(value);
    if (static_cast<double>(whole) == value) return whole;
  }
  return RoundedWordInt(value);
}

namespace detail {
// Any length, moved in pieces of 16 and a last piece of 16 that overlaps the one before: a line
// or a value is copied with no call and no look past its end.
inline void CopyText(char* to, const char* from, std::size_t n) {
  if (n > 32) {
    std::size_t done = 0;
    for (; done + 16 <= n; done += 16) std::memcpy(to + done, from + done, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
    return;
  }
  if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}
}  // namespace detail

// Inline: every line is set through it. The usual line, read from elsewhere and fitting the
// buffer as it is, is copied at once.
inline void Block::SetLine(std::string_view text) {
  const std::size_t length = text.size();
  const auto from = reinterpret_cast<std::uintptr_t>(text.data());
  const auto buffer = reinterpret_cast<std::uintptr_t>(line_buffer.data());
  if (length > kMaxLineLength || length + kLinePadding >= line_buffer.size() ||
      from - buffer < line_buffer.size()) {
    StoreLine(text);
    return;
  }
  detail::CopyText(line_buffer.data(), text.data(), length);
  line_buffer[length] = '\0';
  line_length = length;
}

// Inline: the parser adds every word of every line through it.
inline bool AddWord(Block& block, char letter, std::string_view text, double number) {
  if (block.word_count >= Block::kMaxWords || text.size() > Word::kMaxValueLength) return false;
  Word& word = block.words[static_cast<std::size_t>(block.word_count++)];
  const int slot = LetterSlot(letter);
  if (slot >= 0 && block.first_words[static_cast<std::size_t>(slot)] == 0)
    block.first_words[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(block.word_count);
  word.letter = letter;
  word.length = static_cast<std::uint8_t>(text.size());
  detail::CopyText(word.value.data(), text.data(), text.size());
  word.number = number;
  return true;
}

// AddWord for the parser's usual word: a letter given by its place in first_words (0 for A to 25
// for Z, the word taking the upper case) and a value that lies in the block's own line, which is
// then followed by at least kLinePadding characters of its buffer, so that a short value is
// moved as one piece of a fixed size.
inline bool AddLineWord(Block& block, unsigned slot, std::string_view text, double number) {
  static_assert(Block::kLinePadding <= Word::kMaxValueLength, "the fixed piece must fit a value");
  // A short value fits, which settles its length with the one question its copy asks.
  const bool short_value = text.size() <= Block::kLinePadding;
  if (block.word_count >= Block::kMaxWords || (!short_value && text.size() > Word::kMaxValueLength))
    return false;
  Word& word = block.words[static_cast<std::size_t>(block.word_count++)];
  if (block.first_words[slot] == 0) block.first_words[slot] = static_cast<std::uint8_t>(block.word_count);
  word.letter = static_cast<char>('A' + slot);
  word.length = static_cast<std::uint8_t>(text.size());
  if (short_value) {
    std::memcpy(word.value.data(), text.data(), Block::kLinePadding);
  } else {
    detail::CopyText(word.value.data(), text.data(), text.size());
  }
  word.number = number;
  return true;
}

}  // namespace moltrane
