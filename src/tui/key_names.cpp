/*
 * Names key words from one table that is built at the first call and kept until the program ends.
 * A word outside the table may still be a character that names itself; failing that, the name is
 * empty. The KeyEvent form takes the name of the bare word first and then adds only the Shift that
 * the word cannot tell.
 */
#include "tui/key_names.h"

#include <map>
#include <string_view>

namespace moltrane {

namespace {

using namespace keys;

struct Named {
  KeyCode key;
  std::string_view name;
};

// Words that no loop in Table() builds by rule. They go into the map first, and since emplace
// leaves an existing entry alone, a name given here wins over a later one for the same word.
constexpr Named kFixed[] = {
    {kEsc, "Esc"},
    {kEnter, "Enter"},
    {kBackspace, "Backspace"},
    {kTab, "Tab"},
    {kSpace, "Space"},
    {kShiftTab, "Shift+Tab"},
    {kCtrlTab, "Ctrl+Tab"},
    {kAltTab, "Alt+Tab"},
    {kCtrlEnter, "Ctrl+Enter"},
    {kAltEnter, "Alt+Enter"},
    {kCtrlBackspace, "Ctrl+Backspace"},
    {kAltBackspace, "Alt+Backspace"},
    {kAltEsc, "Alt+Esc"},
    {0x0300, "Ctrl+2"},
    {0x2B1C, "Ctrl+\\"},
    {0x1B1D, "Ctrl+]"},
    {0x071E, "Ctrl+6"},
    {0x0C1F, "Ctrl+-"},
    {kAltMinus, "Alt+-"},
    {kAltEquals, "Alt+="},
};

// The cursor block: plain, with Ctrl, with Alt.
struct CursorKey {
  std::string_view name;
  KeyCode plain, ctrl, alt;
};
constexpr CursorKey kCursor[] = {
    {"Up", kUp, kCtrlUp, kAltUp},         {"Down", kDown, kCtrlDown, kAltDown},
    {"Left", kLeft, kCtrlLeft, kAltLeft}, {"Right", kRight, kCtrlRight, kAltRight},
    {"Home", kHome, kCtrlHome, kAltHome}, {"End", kEnd, kCtrlEnd, kAltEnd},
    {"PgUp", kPgUp, kCtrlPgUp, kAltPgUp}, {"PgDn", kPgDn, kCtrlPgDn, kAltPgDn},
    {"Ins", kIns, kCtrlIns, kAltIns},     {"Del", kDel, kCtrlDel, kAltDel},
    {"Center", kCenter, kCtrlCenter, 0},
};

// Keys whose Alt word is the scan code of their character.
constexpr std::string_view kAltPunctuation = "[];'`\\,./";

const std::map<KeyCode, std::string>& Table() {
  static const std::map<KeyCode, std::string> table = [] {
    std::map<KeyCode, std::string> t;
    for (const Named& n : kFixed) t.emplace(n.key, n.name);
    for (const CursorKey& c : kCursor) {
      t.emplace(c.plain, c.name);
      t.emplace(c.ctrl, "Ctrl+" + std::string(c.name));
      // Center has 0 here because it has no Alt word; without the test, word 0 would be named
      // "Alt+Center".
      if (c.alt != 0 && c.alt != c.plain) t.emplace(c.alt, "Alt+" + std::string(c.name));
    }
    for (int n = 1; n <= 12; ++n) {
      const std::string f = "F" + std::to_string(n);
      t.emplace(FunctionKey(n), f);
      t.emplace(ShiftFunctionKey(n), "Shift+" + f);
      t.emplace(CtrlFunctionKey(n), "Ctrl+" + f);
      t.emplace(AltFunctionKey(n), "Alt+" + f);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      t.emplace(CtrlLetterKey(letter), std::string("Ctrl+") + letter);
      t.emplace(AltLetterKey(letter), std::string("Alt+") + letter);
    }
    for (int digit = 0; digit <= 9; ++digit) t.emplace(AltDigitKey(digit), "Alt+" + std::to_string(digit));
    // The scan code goes in the high byte and the character byte stays 0, the same form AltKey
    // gives these keys. Minus and equals are absent from the list because their Alt words are not
    // their scan codes; kFixed names them.
    for (char c : kAltPunctuation) t.emplace(static_cast<KeyCode>(ScanCodeOf(c) << 8), std::string("Alt+") + c);
    return t;
  }();
  return table;
}

}  // namespace

std::string KeyName(KeyCode key) {
  const auto& table = Table();
  if (const auto it = table.find(key); it != table.end()) return it->second;
  // Unsigned, because a plain char may be signed and the test for 80h and above would then fail.
  const auto c = static_cast<unsigned char>(KeyChar(key));
  // A character: printable ASCII with its own scan code, or any other code page 437 character.
  if (c > 0x20 && c < 0x7F && KeyScan(key) == ScanCodeOf(static_cast<char>(c))) return std::string(1, static_cast<char>(c));
  if (c >= 0x80 && KeyScan(key) == 0) return std::string(1, static_cast<char>(c));
  return {};
}

std::string KeyName(const KeyEvent& key) {
  std::string name = KeyName(key.key);
  // Words such as Shift+F2 and Shift+Tab already have Shift in their table name and must not get
  // it twice.
  const bool word_shows_shift = name.starts_with("Shift+");
  // Only words without a character get the prefix: Up with Shift becomes "Shift+Up", while a
  // capital A already shows its Shift and stays "A". With Ctrl held too, the result reads
  // "Shift+Ctrl+Up".
  if (!name.empty() && KeyChar(key.key) == 0 && (key.modifiers & modifier::kShift) != 0 && !word_shows_shift)
    name = "Shift+" + name;
  return name;
}

}  // namespace moltrane
