/*
 * Turns what a terminal sends into key words and modifiers, without keeping any state. Escape
 * sequences are listed in a constant table in their plain form, and WithModifiers then picks the
 * word for the modifiers held. Single bytes are worked out by ByteKey, and AltKey rewrites a
 * finished key for an Esc sent before it, handing keys without a character back to WithModifiers.
 * The same bytes can stand in the table twice for different terminals, so a look-up must compare
 * the family bits as well as the bytes.
 */
#include "tui/key_sequences.h"

#include <array>

#include "tui/key_decoder.h"

namespace moltrane {

namespace {

using namespace keys;
using modifier::kAlt;
using modifier::kCtrl;
using modifier::kShift;

// One bit for each terminal family, so a table row can name several. They keep apart rows with
// equal bytes: ESC [ 23 ~ is F11 for kX and kT but Shift+F1 for kL.
constexpr std::uint8_t kX = static_cast<std::uint8_t>(TerminalFamily::Xterm);
constexpr std::uint8_t kL = static_cast<std::uint8_t>(TerminalFamily::LinuxConsole);
constexpr std::uint8_t kT = static_cast<std::uint8_t>(TerminalFamily::Tmux);
constexpr std::uint8_t kAny = kX | kL | kT;

// Every sequence in its plain form. Cursor keys come as ESC [ x or, in the terminal's
// application mode, ESC O x; the editing block as ESC [ n ~.
constexpr KeySequence kTable[] = {
    {"\x1b[A", kUp, 0, kAny},       {"\x1bOA", kUp, 0, kAny},
    {"\x1b[B", kDown, 0, kAny},     {"\x1bOB", kDown, 0, kAny},
    {"\x1b[C", kRight, 0, kAny},    {"\x1bOC", kRight, 0, kAny},
    {"\x1b[D", kLeft, 0, kAny},     {"\x1bOD", kLeft, 0, kAny},
    {"\x1b[H", kHome, 0, kAny},     {"\x1bOH", kHome, 0, kAny},
    {"\x1b[1~", kHome, 0, kAny},    {"\x1b[7~", kHome, 0, kAny},
    {"\x1b[F", kEnd, 0, kAny},      {"\x1bOF", kEnd, 0, kAny},
    {"\x1b[4~", kEnd, 0, kAny},     {"\x1b[8~", kEnd, 0, kAny},
    {"\x1b[2~", kIns, 0, kAny},     {"\x1b[3~", kDel, 0, kAny},
    {"\x1b[5~", kPgUp, 0, kAny},    {"\x1b[6~", kPgDn, 0, kAny},
    {"\x1b[E", kCenter, 0, kAny},   {"\x1bOE", kCenter, 0, kAny},
    {"\x1b[G", kCenter, 0, kAny},
    {"\x1b[Z", kTab, kShift, kAny}, {"\x1bOM", kEnter, 0, kAny},
    // F1..F4: SS3 letters (xterm, tmux), CSI letters (xterm with a modifier), ESC [ 11~..14~.
    {"\x1bOP", kF1, 0, kAny},       {"\x1bOQ", kF2, 0, kAny},
    {"\x1bOR", kF3, 0, kAny},       {"\x1bOS", kF4, 0, kAny},
    {"\x1b[P", kF1, 0, kAny},       {"\x1b[Q", kF2, 0, kAny},
    {"\x1b[R", kF3, 0, kAny},       {"\x1b[S", kF4, 0, kAny},
    {"\x1b[11~", kF1, 0, kAny},     {"\x1b[12~", kF2, 0, kAny},
    {"\x1b[13~", kF3, 0, kAny},     {"\x1b[14~", kF4, 0, kAny},
    // The Linux console's F1..F5.
    {"\x1b[[A", kF1, 0, kAny},      {"\x1b[[B", kF2, 0, kAny},
    {"\x1b[[C", kF3, 0, kAny},      {"\x1b[[D", kF4, 0, kAny},
    {"\x1b[[E", kF5, 0, kAny},
    {"\x1b[15~", kF5, 0, kAny},     {"\x1b[17~", kF6, 0, kAny},
    {"\x1b[18~", kF7, 0, kAny},     {"\x1b[19~", kF8, 0, kAny},
    {"\x1b[20~", kF9, 0, kAny},     {"\x1b[21~", kF10, 0, kAny},
    {"\x1b[23~", kF11, 0, kX | kT}, {"\x1b[24~", kF12, 0, kX | kT},
    // The Linux console sends Shift+F1..F10 as the next ten function keys.
    {"\x1b[23~", kF1, kShift, kL},  {"\x1b[24~", kF2, kShift, kL},
    {"\x1b[25~", kF3, kShift, kL},  {"\x1b[26~", kF4, kShift, kL},
    {"\x1b[28~", kF5, kShift, kL},  {"\x1b[29~", kF6, kShift, kL},
    {"\x1b[31~", kF7, kShift, kL},  {"\x1b[32~", kF8, kShift, kL},
    {"\x1b[33~", kF9, kShift, kL},  {"\x1b[34~", kF10, kShift, kL},
};

// The words of one cursor key. There is none for Shift, which is told by the modifiers alone.
struct CursorWords {
  KeyCode plain, ctrl, alt;
};

// Center repeats its plain word for Alt, so Alt shows only in the modifiers. The array size must
// follow the number of rows: a size too large would add a row of zeros that matches key word 0.
constexpr std::array<CursorWords, 11> kCursorWords{{
    {kUp, kCtrlUp, kAltUp},       {kDown, kCtrlDown, kAltDown},
    {kLeft, kCtrlLeft, kAltLeft}, {kRight, kCtrlRight, kAltRight},
    {kHome, kCtrlHome, kAltHome}, {kEnd, kCtrlEnd, kAltEnd},
    {kPgUp, kCtrlPgUp, kAltPgUp}, {kPgDn, kCtrlPgDn, kAltPgDn},
    {kIns, kCtrlIns, kAltIns},    {kDel, kCtrlDel, kAltDel},
    {kCenter, kCtrlCenter, kCenter},
}};

// The F key number of a plain F key word, 0 for any other.
int FunctionNumber(KeyCode key) {
  // Tries each number in turn, because the words do not form one run: F11 and F12 lie apart from
  // F1 to F10.
  for (int n = 1; n <= 12; ++n)
    if (FunctionKey(n) == key) return n;
  return 0;
}

}  // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run and the
// caller owns nothing.
std::span<const KeySequence> KeySequences() { return kTable; }

KeyEvent WithModifiers(KeyCode plain, std::uint8_t modifiers) {
  if (const int n = FunctionNumber(plain); n != 0) {
    // The order of the tests decides when several modifiers are held. F5 with Ctrl and Shift gets
    // the Ctrl+F5 word, and the event still carries both modifiers.
    if (modifiers & kAlt) return {AltFunctionKey(n), modifiers};
    if (modifiers & kCtrl) return {CtrlFunctionKey(n), modifiers};
    if (modifiers & kShift) return {ShiftFunctionKey(n), modifiers};
    return {plain, modifiers};
  }
  for (const CursorWords& words : kCursorWords) {
    if (words.plain != plain) continue;
    if (modifiers & kAlt) return {words.alt, modifiers};
    if (modifiers & kCtrl) return {words.ctrl, modifiers};
    return {plain, modifiers};
  }
  // Tab is not among the cursor words because it has a Shift word too. The table lists ESC [ Z as
  // plain Tab with Shift, which becomes kShiftTab here.
  if (plain == kTab) {
    if (modifiers & kAlt) return {kAltTab, modifiers};
    if (modifiers & kCtrl) return {kCtrlTab, modifiers};
    if (modifiers & kShift) return {kShiftTab, modifiers};
  }
  // Other keys, such as the Enter of ESC O M, keep their plain word whatever is held.
  return {plain, modifiers};
}

KeyEvent ByteKey(unsigned char byte) {
  switch (byte) {
    case 0x08:
    case 0x7F: return {kBackspace, 0};
    case 0x09: return {kTab, 0};
    case 0x0D: return {kEnter, 0};
    case 0x1B: return {kEsc, 0};
    case 0x00: return {0x0300, kCtrl};  // Ctrl+2 (Ctrl+@, Ctrl+Space)
    case 0x1C: return {0x2B1C, kCtrl};  // Ctrl+Backslash
    case 0x1D: return {0x1B1D, kCtrl};  // Ctrl+]
    case 0x1E: return {0x071E, kCtrl};  // Ctrl+6 (Ctrl+^)
    case 0x1F: return {0x0C1F, kCtrl};  // Ctrl+- (Ctrl+_)
    default: break;
  }
  // Only 01h to 1Ah get this far, as the switch has taken 00h and 1Bh to 1Fh, so the sum stays
  // within the letters: 01h gives 'a', 1Ah gives 'z'.
  if (byte < 0x20) return {CtrlLetterKey(static_cast<char>('a' + byte - 1)), kCtrl};
  const char c = static_cast<char>(byte);
  // Scan code in the high byte, character in the low one: 'a' on the key with scan code 1Eh gives
  // 1E61h.
  const KeyCode word = static_cast<KeyCode>((ScanCodeOf(c) << 8) | byte);
  // The characters of the keyboard's upper row of each key.
  constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The byte does not tell whether Shift was down, so it is inferred from the character on a US
  // layout; a capital typed with Caps Lock counts as shifted too.
  const bool shifted = kShifted.find(c) != std::string_view::npos;
  return {word, static_cast<std::uint8_t>(shifted ? kShift : 0)};
}

KeyEvent AltKey(KeyEvent key) {
  const std::uint8_t modifiers = static_cast<std::uint8_t>(key.modifiers | kAlt);
  const std::uint8_t scan = KeyScan(key.key);
  if (KeyChar(key.key) == 0) return WithModifiers(key.key, modifiers);  // an extended key
  // Tab has a character, so the test above does not catch it. The general rule below would make it
  // 0F00h, which is the PC's word for Shift+Tab.
  if (key.key == kTab) return {kAltTab, modifiers};
  // Alt+Space keeps the plain Space word, and Alt shows only in the modifiers.
  if (key.key == kSpace) return {kSpace, modifiers};
  // The digit row (with - and =) has Alt words of its own.
  if (scan >= 0x02 && scan <= 0x0D) return {static_cast<KeyCode>((0x78 + scan - 0x02) << 8), modifiers};
  // With no scan code, dropping the character would leave word 0, so the key keeps its word.
  if (scan == 0) return {key.key, modifiers};
  // The character is dropped and the scan code kept, so Alt+a and Alt+A give the same word and
  // differ only in Shift.
  return {static_cast<KeyCode>(scan << 8), modifiers};
}

}  // namespace moltrane
