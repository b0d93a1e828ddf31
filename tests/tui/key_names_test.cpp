// Key names as the program writes them, and a name for every key the terminals can send.
#include "tui/key_names.h"

#include <gtest/gtest.h>

#include "tui/key_sequences.h"

namespace moltrane {
namespace {

// Compares key names with a fixed table, then walks the terminal sequence table and the 7-bit byte
// values to see that each resulting code has a name. KeyName answers an empty string for a code it
// doesn't know, and the second test relies on that to find gaps.
TEST(KeyNames, AsTheTablesWriteThem) {
  const struct {
    // The low byte holds the character: 0x1E61 and 0x1E41 are one key giving 'a' and 'A', while
    // 0x1E62 pairs that key with 'b' and so has no name.
    KeyCode key;
    const char* name;
  } cases[] = {
      {keys::kF2, "F2"},        {0x5500, "Shift+F2"},    {0x5F00, "Ctrl+F2"},    {0x6900, "Alt+F2"},
      {keys::kF10, "F10"},      {0x7100, "Alt+F10"},     {keys::kF12, "F12"},    {0x8C00, "Alt+F12"},
      {0x2D00, "Alt+X"},        {0x310E, "Ctrl+N"},      {0x1F13, "Ctrl+S"},     {0x2B1C, "Ctrl+\\"},
      {0x7800, "Alt+1"},        {0x7F00, "Alt+8"},       {0x8100, "Alt+0"},      {0x8200, "Alt+-"},
      {keys::kEsc, "Esc"},      {keys::kEnter, "Enter"}, {keys::kTab, "Tab"},    {0x0F00, "Shift+Tab"},
      {keys::kBackspace, "Backspace"},                   {keys::kSpace, "Space"},
      {keys::kUp, "Up"},        {keys::kPgUp, "PgUp"},   {keys::kPgDn, "PgDn"},  {keys::kIns, "Ins"},
      {keys::kDel, "Del"},      {0x7300, "Ctrl+Left"},   {0x8400, "Ctrl+PgUp"},  {0xA100, "Alt+PgDn"},
      {0x1E61, "a"},            {0x1E41, "A"},           {0x0221, "!"},          {0x0D2B, "+"},
      {0x0082, "\x82"},  // a code page 437 character
      {0xFFFF, ""},             {0x1E62, ""},  // no key gives these
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(KeyName(c.key), c.name);
  }
  // Up has no shifted code here, so the prefix comes from the modifier; 0x5500 and 'A' already
  // include Shift and must not get it twice.
  EXPECT_EQ(KeyName(KeyEvent{keys::kUp, modifier::kShift}), "Shift+Up");
  EXPECT_EQ(KeyName(KeyEvent{0x5500, modifier::kShift}), "Shift+F2");
  EXPECT_EQ(KeyName(KeyEvent{0x1E41, modifier::kShift}), "A");
}

TEST(KeyNames, EveryKeyATerminalSendsHasAName) {
  for (const KeySequence& row : KeySequences()) {
    // Values 0 to 7 cover each combination of the three low modifier bits, added to those the
    // sequence itself carries.
    for (std::uint8_t held = 0; held < 8; ++held) {
      const KeyEvent key = WithModifiers(row.key, static_cast<std::uint8_t>(row.modifiers | held));
      EXPECT_NE(KeyName(key.key), "") << std::hex << key.key;
    }
  }
  for (int byte = 0; byte < 0x80; ++byte) {
    const KeyEvent key = ByteKey(static_cast<unsigned char>(byte));
    EXPECT_NE(KeyName(key.key), "") << byte;
    EXPECT_NE(KeyName(AltKey(key).key), "") << byte;
  }
}

}  // namespace
}  // namespace moltrane
