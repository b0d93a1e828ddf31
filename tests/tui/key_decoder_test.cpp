// The key decoder: byte sequences of each terminal against the key words and mouse events they
// mean, and the timing of Esc.
#include "tui/key_decoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace moltrane {
namespace {

using modifier::kAlt;
using modifier::kCtrl;
using modifier::kShift;
using Family = TerminalFamily;

Event K(KeyCode key, std::uint8_t modifiers = 0) { return Event::Of(KeyEvent{key, modifiers}); }
Event Press(int column, int row, MouseButton button = MouseButton::Left) {
  return Event::Of(MouseEvent{button, true, column, row});
}
Event Release(int column, int row, MouseButton button = MouseButton::Left) {
  return Event::Of(MouseEvent{button, false, column, row});
}

std::string Describe(const std::vector<Event>& events) {
  std::string text;
  char item[48];
  for (const Event& e : events) {
    if (e.kind == Event::Kind::Key) std::snprintf(item, sizeof item, "key %04X/%d ", e.key.key, e.key.modifiers);
    else
      std::snprintf(item, sizeof item, "mouse %d/%d %d,%d ", static_cast<int>(e.mouse.button), e.mouse.pressed,
                    e.mouse.column, e.mouse.row);
    text += item;
  }
  return text;
}

std::string D(const std::optional<Event>& event) { return event ? Describe({*event}) : "none"; }

// Everything the bytes mean once they have all come and the delay has passed.
std::vector<Event> DecodeAll(Family family, const std::string& bytes, bool utf8 = true) {
  KeyDecoder decoder(family, utf8);
  decoder.Feed(bytes, 1000);
  std::vector<Event> events;
  while (const auto e = decoder.Next(2000)) events.push_back(*e);
  EXPECT_FALSE(decoder.Holding());
  return events;
}

struct Row {
  Family family;
  std::string bytes;
  std::vector<Event> events;
};

void Check(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE("bytes after the first: " + row.bytes.substr(1));
    EXPECT_EQ(Describe(DecodeAll(row.family, row.bytes)), Describe(row.events));
  }
}

TEST(KeyDecoder, Xterm) {
  const Family x = Family::Xterm;
  Check({
      {x, "\x1bOP", {K(keys::kF1)}},
      {x, "\x1bOQ", {K(keys::kF2)}},
      {x, "\x1b[1;2Q", {K(0x5500, kShift)}},
      {x, "\x1b[1;5Q", {K(0x5F00, kCtrl)}},
      {x, "\x1b[1;3Q", {K(0x6900, kAlt)}},
      {x, "\x1b[1;7Q", {K(0x6900, kAlt | kCtrl)}},  // Alt before Ctrl, as the BIOS chose
      {x, "\x1b[1;2P", {K(0x5400, kShift)}},
      {x, "\x1b[15~", {K(keys::kF5)}},
      {x, "\x1b[15;2~", {K(0x5800, kShift)}},
      {x, "\x1b[15;5~", {K(0x6200, kCtrl)}},
      {x, "\x1b[15;3~", {K(0x6C00, kAlt)}},
      {x, "\x1b[21~", {K(keys::kF10)}},
      {x, "\x1b[21;2~", {K(0x5D00, kShift)}},
      {x, "\x1b[21;5~", {K(0x6700, kCtrl)}},
      {x, "\x1b[21;3~", {K(0x7100, kAlt)}},
      {x, "\x1b[23~", {K(keys::kF11)}},
      {x, "\x1b[24;5~", {K(0x8A00, kCtrl)}},
      {x, "\x1b[A", {K(keys::kUp)}},
      {x, "\x1bOA", {K(keys::kUp)}},
      {x, "\x1b[1;2A", {K(keys::kUp, kShift)}},
      {x, "\x1b[1;5A", {K(0x8D00, kCtrl)}},
      {x, "\x1b[1;3A", {K(0x9800, kAlt)}},
      {x, "\x1b[1;5D", {K(0x7300, kCtrl)}},
      {x, "\x1b[1;5C", {K(0x7400, kCtrl)}},
      {x, "\x1b[B", {K(keys::kDown)}},
      {x, "\x1b[H", {K(keys::kHome)}},
      {x, "\x1bOF", {K(keys::kEnd)}},
      {x, "\x1b[1;5H", {K(0x7700, kCtrl)}},
      {x, "\x1b[1;5F", {K(0x7500, kCtrl)}},
      {x, "\x1b[5~", {K(keys::kPgUp)}},
      {x, "\x1b[5;5~", {K(0x8400, kCtrl)}},
      {x, "\x1b[6;5~", {K(0x7600, kCtrl)}},
      {x, "\x1b[6;3~", {K(0xA100, kAlt)}},
      {x, "\x1b[2~", {K(keys::kIns)}},
      {x, "\x1b[2;2~", {K(keys::kIns, kShift)}},
      {x, "\x1b[2;5~", {K(0x9200, kCtrl)}},
      {x, "\x1b[3~", {K(keys::kDel)}},
      {x, "\x1b[3;2~", {K(keys::kDel, kShift)}},
      {x, "\x1b[3;5~", {K(0x9300, kCtrl)}},
      {x, "\x1b[3;3~", {K(0xA300, kAlt)}},
      {x, "\x1b[Z", {K(0x0F00, kShift)}},
      {x, "\x1b[E", {K(0x4C00)}},
      {x, "\x1bOM", {K(keys::kEnter)}},
  });
}

TEST(KeyDecoder, LinuxConsole) {
  const Family l = Family::LinuxConsole;
  Check({
      {l, "\x1b[[A", {K(keys::kF1)}},
      {l, "\x1b[[B", {K(keys::kF2)}},
      {l, "\x1b[[E", {K(keys::kF5)}},
      {l, "\x1b[17~", {K(keys::kF6)}},
      {l, "\x1b[21~", {K(keys::kF10)}},
      {l, "\x1b[23~", {K(0x5400, kShift)}},
      {l, "\x1b[24~", {K(0x5500, kShift)}},
      {l, "\x1b[25~", {K(0x5600, kShift)}},
      {l, "\x1b[28~", {K(0x5800, kShift)}},
      {l, "\x1b[34~", {K(0x5D00, kShift)}},
      {l, "\x1b[1~", {K(keys::kHome)}},
      {l, "\x1b[4~", {K(keys::kEnd)}},
      {l, "\x1b[G", {K(0x4C00)}},
      {l, "\x1b[M \x2c\x27", {Press(12, 7)}},  // the console reports the mouse in the X10 form
  });
}

TEST(KeyDecoder, Tmux) {
  // What tmux sends for send-keys F2, S-F2, C-F2, M-F2, C-n, Home, End, M-F10, C-DC, BTab.
  const Family t = Family::Tmux;
  Check({
      {t, "\x1bOQ", {K(keys::kF2)}},
      {t, "\x1b[1;2Q", {K(0x5500, kShift)}},
      {t, "\x1b[1;5Q", {K(0x5F00, kCtrl)}},
      {t, "\x1b[1;3Q", {K(0x6900, kAlt)}},
      {t, "\x0e", {K(0x310E, kCtrl)}},
      {t, "\x1b[1~", {K(keys::kHome)}},
      {t, "\x1b[4~", {K(keys::kEnd)}},
      {t, "\x1b[23~", {K(keys::kF11)}},
      {t, "\x1b[21;3~", {K(0x7100, kAlt)}},
      {t, "\x1b[3;5~", {K(0x9300, kCtrl)}},
      {t, "\x1b[Z", {K(0x0F00, kShift)}},
  });
}

TEST(KeyDecoder, SingleBytesAndAlt) {
  const Family x = Family::Xterm;
  Check({
      {x, "\t", {K(keys::kTab)}},
      {x, "\r", {K(keys::kEnter)}},
      {x, "\x7f", {K(keys::kBackspace)}},
      {x, "\x08", {K(keys::kBackspace)}},
      {x, "\x0e", {K(0x310E, kCtrl)}},
      {x, "\x13\x11\x03\x1a\x1c", {K(0x1F13, kCtrl), K(0x1011, kCtrl), K(0x2E03, kCtrl), K(0x2C1A, kCtrl), K(0x2B1C, kCtrl)}},
      {x, "\x01\x0a", {K(0x1E01, kCtrl), K(0x240A, kCtrl)}},
      {x, "aA z", {K(0x1E61), K(0x1E41, kShift), K(0x3920), K(0x2C7A)}},
      {x, "1!2@3#4$5%", {K(0x0231), K(0x0221, kShift), K(0x0332), K(0x0340, kShift), K(0x0433), K(0x0423, kShift),
                         K(0x0534), K(0x0524, kShift), K(0x0635), K(0x0625, kShift)}},
      {x, "6^7&8*9(0)", {K(0x0736), K(0x075E, kShift), K(0x0837), K(0x0826, kShift), K(0x0938), K(0x092A, kShift),
                         K(0x0A39), K(0x0A28, kShift), K(0x0B30), K(0x0B29, kShift)}},
      {x, "-=[];'`\\,./", {K(0x0C2D), K(0x0D3D), K(0x1A5B), K(0x1B5D), K(0x273B), K(0x2827), K(0x2960), K(0x2B5C),
                           K(0x332C), K(0x342E), K(0x352F)}},
      {x, "\x1bx", {K(0x2D00, kAlt)}},
      {x, "\x1bX", {K(0x2D00, kAlt | kShift)}},
      {x, "\x1b" "1", {K(0x7800, kAlt)}},
      {x, "\x1b" "0", {K(0x8100, kAlt)}},
      {x, "\x1b-", {K(0x8200, kAlt)}},
      {x, "\x1b\x7f", {K(0x0E00, kAlt)}},
      {x, "\x1b\r", {K(0x1C00, kAlt)}},
      {x, "\x1b\t", {K(0xA500, kAlt)}},
      // Alt with a key that sends a sequence (terminals that prefix Esc for Alt).
      {x, "\x1b\x1b[A", {K(0x9800, kAlt)}},
      {x, "\x1b\x1bOQ", {K(0x6900, kAlt)}},
      {x, "\x1b\x1b", {K(keys::kEsc), K(keys::kEsc)}},
      // Characters beyond ASCII as their code page 437 codes.
      {x, "\xc3\xa9\xc2\xb0", {K(0x0082), K(0x00F8)}},
      {x, "\xe4\xb8\x80", {}},  // no code shows it
      {x, "\x1b[A\x1b[Bq", {K(keys::kUp), K(keys::kDown), K(0x1071)}},
  });
  // Another locale: Latin-1 bytes.
  EXPECT_EQ(Describe(DecodeAll(x, "\xe9", false)), Describe({K(0x0082)}));
}

TEST(KeyDecoder, MouseReportsAreNeverKeys) {
  const Family x = Family::Xterm;
  Check({
      {x, "\x1b[<0;12;7M", {Press(12, 7)}},
      {x, "\x1b[<0;12;7m", {Release(12, 7)}},
      {x, "\x1b[<2;80;25M\x1b[<2;80;25m", {Press(80, 25, MouseButton::Right), Release(80, 25, MouseButton::Right)}},
      {x, "\x1b[<4;3;4M", {Press(3, 4)}},  // with Shift
      {x, "\x1b[<1;5;5M\x1b[<64;5;5M\x1b[<65;5;5M\x1b[<32;6;5M\x1b[<35;6;5M", {}},  // middle, wheel, motion
      // X10: each byte 32 more; a release names no button.
      {x, std::string("\x1b[M") + char(32) + char(32 + 12) + char(32 + 7), {Press(12, 7)}},
      {x, std::string("\x1b[M") + char(32) + "AB" + "\x1b[M" + char(35) + "AB", {Press(33, 34), Release(33, 34)}},
      {x, std::string("\x1b[M") + char(34) + "!!" + "\x1b[M" + char(35) + "!!",
       {Press(1, 1, MouseButton::Right), Release(1, 1, MouseButton::Right)}},
      {x, std::string("\x1b[M") + char(35) + "!!", {}},  // a release with nothing pressed
      {x, std::string("\x1b[M") + char(96) + "!!", {}},  // the wheel
  });
}

TEST(KeyDecoder, UnknownAndPartialSequencesAreDroppedNotEsc) {
  const Family x = Family::Xterm;
  Check({
      {x, "\x1b[99z", {}},
      {x, "\x1b[?1;2c", {}},                // a reply to a query
      {x, "\x1b[1;", {}},                   // cut short
      {x, "\x1b[", {}},
      {x, "\x1b[1;5", {}},
      {x, "\x1bO", {K(0x1800, kAlt | kShift)}},  // nothing after: Alt+O
      {x, "\x1b[1\x1b[A", {K(keys::kUp)}},  // a sequence broken by another
      {x, "\x1b[" + std::string(40, '1') + "A", {}},
  });
}

TEST(KeyDecoder, ALoneEscComesOnceTheDelayHasPassed) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", 100);
  EXPECT_EQ(D(decoder.Next(100)), D(std::nullopt));
  EXPECT_EQ(decoder.MsUntilDue(110), 15);
  EXPECT_EQ(D(decoder.Next(124)), D(std::nullopt));
  EXPECT_EQ(D(decoder.Next(125)), D(K(keys::kEsc)));
  EXPECT_EQ(D(decoder.Next(500)), D(std::nullopt));
  EXPECT_EQ(decoder.MsUntilDue(500), -1);

  // Esc, then a key typed after the delay, read together: Esc and the key, not Alt+key.
  decoder.Feed("\x1b", 1000);
  decoder.Feed("x", 1040);
  EXPECT_EQ(D(decoder.Next(1040)), D(K(keys::kEsc)));
  EXPECT_EQ(D(decoder.Next(1040)), D(K(0x2D78)));
  // Within the delay it is Alt+key.
  decoder.Feed("\x1b", 2000);
  decoder.Feed("x", 2010);
  EXPECT_EQ(D(decoder.Next(2010)), D(K(0x2D00, kAlt)));

  // A sequence that comes in two reads within the delay is one key.
  decoder.Feed("\x1b[1;", 3000);
  EXPECT_EQ(D(decoder.Next(3010)), D(std::nullopt));
  decoder.Feed("5A", 3020);
  EXPECT_EQ(D(decoder.Next(3020)), D(K(0x8D00, kCtrl)));
  // One that never ends is dropped when the delay has passed: never Esc.
  decoder.Feed("\x1b[1;", 4000);
  EXPECT_EQ(D(decoder.Next(4100)), D(std::nullopt));
  EXPECT_FALSE(decoder.Holding());
}

TEST(KeyDecoder, APollTakesEscLedInputAsEscAtOnce) {
  {
    KeyDecoder decoder;
    decoder.Feed("\x1b", 0);
    EXPECT_EQ(D(decoder.Next(0, true)), D(K(keys::kEsc)));
    EXPECT_EQ(D(decoder.Next(0, true)), D(std::nullopt));  // once
    EXPECT_EQ(D(decoder.Next(100, true)), D(std::nullopt));
    EXPECT_FALSE(decoder.Holding());
  }
  {
    // A partial sequence is Esc; what completes it later is dropped, what follows is read.
    KeyDecoder decoder;
    decoder.Feed("\x1b[1;", 0);
    EXPECT_EQ(D(decoder.Next(0, true)), D(K(keys::kEsc)));
    decoder.Feed("5Aq", 5);
    EXPECT_EQ(D(decoder.Next(5, true)), D(K(0x1071)));
    EXPECT_FALSE(decoder.Holding());
  }
  {
    KeyDecoder decoder;
    decoder.Feed("\x1b[99z", 0);
    EXPECT_EQ(D(decoder.Next(0, true)), D(K(keys::kEsc)));  // no known key
  }
  {
    // Complete keys are themselves; mouse reports stay mouse reports, even half-read.
    KeyDecoder decoder;
    decoder.Feed("\x1b[A\x1bx\x1b[<0;1", 0);
    EXPECT_EQ(D(decoder.Next(0, true)), D(K(keys::kUp)));
    EXPECT_EQ(D(decoder.Next(0, true)), D(K(0x2D00, kAlt)));
    EXPECT_EQ(D(decoder.Next(0, true)), D(std::nullopt));
    decoder.Feed(";1M", 1);
    EXPECT_EQ(D(decoder.Next(1, true)), D(Press(1, 1)));
  }
}

TEST(KeyDecoder, FamilyByTerminalName) {
  EXPECT_EQ(FamilyOfTerm("linux"), Family::LinuxConsole);
  EXPECT_EQ(FamilyOfTerm("tmux-256color"), Family::Tmux);
  EXPECT_EQ(FamilyOfTerm("screen"), Family::Tmux);
  EXPECT_EQ(FamilyOfTerm("xterm-256color"), Family::Xterm);
  EXPECT_EQ(FamilyOfTerm("rxvt-unicode"), Family::Xterm);
}

}  // namespace
}  // namespace moltrane
