// The terminal backend over a scripted system: what the terminal shows after the bytes sent
// (run through a small terminal), output that the terminal takes slowly, small terminals,
// the restore on the way out, and reading keys with the escape delay.
#include "tui/ncurses_terminal.h"

#include <cerrno>
#include <array>
#include <deque>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "tui/cp437.h"
#include "tui/vt_screen.h"

namespace moltrane {
namespace {

using testing::VtScreen;
using testing::XtermLike;

// Runs the terminal backend over a fake system with scripted input, its own clock and limited room
// for output, and judges it by replaying the bytes sent into a small terminal. The backend owns a
// Forward, which hands every call to the FakeTty kept by the Fixture, so the bytes can still be
// read after the backend is destroyed. A test sets the room, size, input or hang-up on the fake,
// calls Flush or Read, then looks at Shown() or the fake's counters. The clock moves only inside
// WaitForInput, so no test really sleeps.
class FakeTty final : public TtySystem {
 public:
  bool Enter(std::string_view bytes) override {
    restore.assign(bytes);
    return true;
  }
  // Adds both strings without regard to `room` or `gone`, so the last output arrives even when the
  // terminal was full.
  void Leave(std::string_view last) override {
    written.append(last);
    written.append(restore);
    left = true;
  }
  // Takes no more than `room` bytes and returns how many. With room for 100, a write of 250 takes
  // 100 and the next one returns 0.
  long Write(const char* data, std::size_t size) override {
    ++write_calls;
    if (gone) return -EIO;
    const std::size_t n = room < 0 ? size : std::min(size, static_cast<std::size_t>(room));
    // Only a positive room is used up: 0 stays full and -1 stays unlimited.
    if (room > 0) room -= static_cast<long>(n);
    written.append(data, n);
    return static_cast<long>(n);
  }
  long Read(char* data, std::size_t size) override {
    if (gone) return -EIO;
    // Only the oldest entry is looked at, so one that is not yet due holds back those behind it.
    if (input.empty() || input.front().first > now) return 0;
    std::string& bytes = input.front().second;
    // A short read leaves the rest of the entry at the front, and one read never joins two
    // entries.
    const std::size_t n = std::min(size, bytes.size());
    bytes.copy(data, n);
    bytes.erase(0, n);
    if (bytes.empty()) input.pop_front();
    return static_cast<long>(n);
  }
  // Moves the clock instead of sleeping. With the clock at 0 and a timeout of 50, input due at 20
  // gives Ready at 20, while input due at 80 gives TimedOut at 50. The timeout must not be
  // negative, as it is cast to an unsigned type.
  InputWait WaitForInput(int timeout_ms) override {
    ++waits;
    if (gone) {
      // Time passes after a hang-up too, so a caller that waits until a deadline gets there.
      now += static_cast<std::uint64_t>(timeout_ms);
      return InputWait::HungUp;
    }
    if (!input.empty() && input.front().first <= now + static_cast<std::uint64_t>(timeout_ms)) {
      // Input may have been due before now; the maximum keeps the clock from going backwards.
      now = std::max(now, input.front().first);
      return InputWait::Ready;
    }
    now += static_cast<std::uint64_t>(timeout_ms);
    return InputWait::TimedOut;
  }
  bool Size(int& c, int& r) override {
    c = columns;
    r = rows;
    return true;
  }
  // Reading the flag clears it, so each resize is reported once.
  bool TakeResized() override { return std::exchange(resized, false); }
  std::uint64_t NowMs() const override { return now; }

  void Resize(int c, int r) {
    columns = c;
    rows = r;
    resized = true;
  }
  // `at_ms` is a time on the fake clock, not a delay. Entries must be added in time order, because
  // they are not sorted.
  void Type(std::uint64_t at_ms, std::string bytes) { input.emplace_back(at_ms, std::move(bytes)); }

  std::string written, restore;
  long room = -1;  // bytes the terminal takes before it is full; -1: any number
  int write_calls = 0, waits = 0;
  bool left = false, gone = false;
  int columns = 100, rows = 30;
  bool resized = false;
  std::uint64_t now = 0;
  std::deque<std::pair<std::uint64_t, std::string>> input;
};

// The terminal owns its system; the test keeps the fake, so it can look after the terminal is gone.
class Forward final : public TtySystem {
 public:
  // Holds only a reference, so the fake must outlive the terminal that owns this object.
  explicit Forward(FakeTty& tty) : tty_(tty) {}
  bool Enter(std::string_view restore) override { return tty_.Enter(restore); }
  void Leave(std::string_view last) override { tty_.Leave(last); }
  long Write(const char* data, std::size_t size) override { return tty_.Write(data, size); }
  long Read(char* data, std::size_t size) override { return tty_.Read(data, size); }
  InputWait WaitForInput(int timeout_ms) override { return tty_.WaitForInput(timeout_ms); }
  bool Size(int& columns, int& rows) override { return tty_.Size(columns, rows); }
  bool TakeResized() override { return tty_.TakeResized(); }
  std::uint64_t NowMs() const override { return tty_.NowMs(); }

 private:
  FakeTty& tty_;
};

// Sets up a terminal with the given colours, encoding and size. `tty` points into the Fixture
// itself, so a Fixture has to stay where it was built.
struct Fixture {
  explicit Fixture(int colours = 16, bool utf8 = true, bool line_drawing = true, int columns = 100, int rows = 30) {
    // The size is set before the terminal is made, because TooSmall() has to be right before the
    // first flush.
    tty->columns = columns;
    tty->rows = rows;
    terminal = std::make_unique<NcursesTerminal>(std::make_unique<Forward>(fake), XtermLike(colours, line_drawing), utf8);
  }
  // What the terminal shows after everything sent so far.
  VtScreen Shown() const {
    // The replay is always 100 by 30, even where the fake reports a smaller size, so output
    // outside the small terminal would show up too.
    VtScreen vt(100, 30);
    vt.Run(tty->written);
    return vt;
  }
  // Declared before `terminal` and so destroyed after it: the terminal's destructor still calls
  // Leave on the fake.
  FakeTty fake;
  FakeTty* tty = &fake;
  std::unique_ptr<NcursesTerminal> terminal;
  TextScreen screen;
};

// The PC numbers blue 1 and red 4, ANSI the other way round, and bit 3 stays as the bright bit.
// Yellow, 14, has the low bits 6, which become 3, and 3 + 8 gives 11.
int Ansi(int pc) { return std::array{0, 4, 2, 6, 1, 5, 3, 7}[pc & 7] + (pc & 8); }

// Every cell of the text screen as the terminal shows it, in sixteen colours.
void ExpectShows(const VtScreen& vt, const TextScreen& screen) {
  // Only the first five wrong cells are reported, or a picture shifted by one column would give up
  // to 2000 failures.
  int wrong = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      // The text screen counts from 1, the replayed terminal from 0.
      const testing::VtCell& shown = vt.At(column - 1, row - 1);
      // Bright colours are expected as numbers 8 to 15 and never as bold, so this check fits only
      // a sixteen-colour terminal.
      const bool same = shown.glyph == Cp437ToUnicode(cell.code) && shown.foreground == Ansi(cell.attribute & 15) &&
                        shown.background == Ansi(cell.attribute >> 4) && !shown.bold;
      if (!same && ++wrong <= 5) ADD_FAILURE() << "cell " << column << "," << row;
    }
  }
}

// The 2000 cells run through all 256 codes, and through all 256 attributes as well, since 7 shares
// no factor with 256. Two seeds below 256 give every cell a different code, so a new seed changes
// the whole screen.
void FillPattern(TextScreen& screen, int seed) {
  for (int i = 0; i < kScreenColumns * kScreenRows; ++i)
    screen.Put(1 + i % kScreenColumns, 1 + i / kScreenColumns, static_cast<std::uint8_t>((i + seed) % 256),
               static_cast<std::uint8_t>((i * 7 + seed) % 256));
}

TEST(NcursesTerminal, ShowsEveryCodeAndColourAtTheTopLeft) {
  Fixture f;
  FillPattern(f.screen, 0);
  f.terminal->Flush(f.screen);
  const VtScreen vt = f.Shown();
  ExpectShows(vt, f.screen);
  EXPECT_FALSE(f.screen.AnyDamage());
  // Beside and below the screen the terminal stays blank.
  EXPECT_EQ(vt.RowText(26), "");
  EXPECT_EQ(vt.At(80, 0).glyph, U' ');
  EXPECT_TRUE(vt.alternate);
  EXPECT_FALSE(vt.wrap);
  EXPECT_TRUE(vt.mouse);
  EXPECT_FALSE(vt.cursor_shown);
  EXPECT_TRUE(f.terminal->HasColours());
}

TEST(NcursesTerminal, SendsOnlyWhatChanged) {
  Fixture f;
  FillPattern(f.screen, 3);
  f.terminal->Flush(f.screen);
  const std::size_t first = f.tty->written.size();
  f.terminal->Flush(f.screen);
  EXPECT_EQ(f.tty->written.size(), first);  // nothing changed, nothing sent

  // Shown() replays everything since the start, so the count of printed characters is compared
  // with this earlier one; a single changed cell may add only one.
  const int printed = f.Shown().Printed();
  f.screen.Put(40, 12, 'Z', 0x1E);
  f.screen.ShowCursor(10, 5);
  f.terminal->Flush(f.screen);
  const VtScreen vt = f.Shown();
  EXPECT_EQ(vt.Printed(), printed + 1);
  ExpectShows(vt, f.screen);
  EXPECT_TRUE(vt.cursor_shown);
  EXPECT_EQ(vt.cursor_column, 9);
  EXPECT_EQ(vt.cursor_row, 4);
}

TEST(NcursesTerminal, AFlushNeverWaitsForTheTerminal) {
  Fixture f;
  // Gets the opening output out of the way, so the limited room below applies to the pattern
  // alone.
  f.terminal->Flush(f.screen);
  FillPattern(f.screen, 1);
  f.tty->room = 100;
  f.tty->write_calls = 0;
  f.terminal->Flush(f.screen);
  EXPECT_LE(f.tty->write_calls, 2);
  EXPECT_GT(f.terminal->Waiting(), 0u);

  // More changes while the terminal is full: nothing more is produced, the changes wait.
  const std::size_t waiting = f.terminal->Waiting();
  f.screen.Write(1, 1, "changed while full", 0x4E);
  f.tty->write_calls = 0;
  f.terminal->Flush(f.screen);
  EXPECT_EQ(f.terminal->Waiting(), waiting);
  EXPECT_LE(f.tty->write_calls, 1);
  // The damage must stay marked, as it is the only record that the new text has still to be sent.
  EXPECT_TRUE(f.screen.AnyDamage());

  f.tty->room = -1;
  f.terminal->Flush(f.screen);
  EXPECT_EQ(f.terminal->Waiting(), 0u);
  ExpectShows(f.Shown(), f.screen);
}

TEST(NcursesTerminal, ASlowTerminalEndsUpShowingTheLastScreen) {
  Fixture f;
  unsigned seed = 12345;
  // A generator with a fixed seed, so that a failure can be repeated. The unsigned product wraps
  // by definition, and the result is 15 bits, 0 to 32767.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int frame = 0; frame < 60; ++frame) {
    // The order in which the arguments call next() is left to the compiler, so the picture can
    // differ between builds. The test only compares the terminal with the final screen, which
    // holds for any picture.
    for (int n = 0; n < 40; ++n)
      f.screen.Put(1 + static_cast<int>(next() % 80), 1 + static_cast<int>(next() % 25),
                   static_cast<std::uint8_t>(next()), static_cast<std::uint8_t>(next()));
    if (frame % 7 == 0) f.screen.ShowCursor(1 + frame % 80, 1 + frame % 25);
    // Between 0 and 299 bytes for each frame, so the output can stop anywhere, even inside an
    // escape sequence, and has to go on from there.
    f.tty->room = static_cast<long>(next() % 300);
    f.terminal->Flush(f.screen);
  }
  f.tty->room = -1;
  f.terminal->Flush(f.screen);
  f.terminal->Flush(f.screen);
  const VtScreen vt = f.Shown();
  ExpectShows(vt, f.screen);
  EXPECT_EQ(vt.cursor_column, f.screen.CursorColumn() - 1);
  EXPECT_EQ(vt.cursor_row, f.screen.CursorRow() - 1);
}

TEST(NcursesTerminal, EightColoursAndNone) {
  {
    Fixture f(8);
    f.screen.Put(1, 1, 'a', Attribute(colour::kYellow, colour::kBlue));
    f.screen.Put(2, 1, 'b', Attribute(colour::kLightGrey, colour::kBlack));
    f.screen.Put(3, 1, 'c', Attribute(colour::kWhite, colour::kLightRed));
    f.terminal->Flush(f.screen);
    const VtScreen vt = f.Shown();
    EXPECT_TRUE(vt.At(0, 0).bold);  // yellow is bright brown
    EXPECT_EQ(vt.At(0, 0).foreground, 3);
    EXPECT_EQ(vt.At(0, 0).background, 4);
    EXPECT_FALSE(vt.At(1, 0).bold);
    EXPECT_EQ(vt.At(1, 0).foreground, 7);
    EXPECT_EQ(vt.At(2, 0).foreground, 7);
    EXPECT_TRUE(vt.At(2, 0).bold);
    EXPECT_EQ(vt.At(2, 0).background, 1);  // no bright backgrounds
    EXPECT_TRUE(f.terminal->HasColours());
  }
  {
    // Without colours only two things can be shown: black on light grey becomes reverse, and a
    // bright foreground becomes bold. Light grey on blue gets neither.
    Fixture f(0);
    f.screen.Put(1, 1, 'a', Attribute(colour::kBlack, colour::kLightGrey));
    f.screen.Put(2, 1, 'b', Attribute(colour::kWhite, colour::kBlack));
    f.screen.Put(3, 1, 'c', Attribute(colour::kLightGrey, colour::kBlue));
    f.terminal->Flush(f.screen);
    const VtScreen vt = f.Shown();
    EXPECT_TRUE(vt.At(0, 0).reverse);
    EXPECT_FALSE(vt.At(0, 0).bold);
    EXPECT_TRUE(vt.At(1, 0).bold);
    EXPECT_FALSE(vt.At(1, 0).reverse);
    EXPECT_FALSE(vt.At(2, 0).bold || vt.At(2, 0).reverse);
    EXPECT_EQ(vt.At(0, 0).foreground, -1);
    EXPECT_FALSE(f.terminal->HasColours());
  }
}

// Braille cells (the toolpath preview's dots) go out as U+2800 plus their pattern; a terminal
// without Unicode is never meant to get them, and would see where the dots are.
TEST(NcursesTerminal, BrailleCellsAsTheirUnicodePatterns) {
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8);
    Fixture f(16, utf8);
    f.screen.Write(1, 1, "A", 0x07);
    f.screen.PutBraille(2, 1, 0x00, 0x07);
    f.screen.PutBraille(3, 1, 0x12, 0x07);
    f.screen.PutBraille(4, 1, 0xFF, 0x1E);
    f.screen.Write(5, 1, "\xdb", 0x07);
    f.terminal->Flush(f.screen);
    const VtScreen vt = f.Shown();
    // Outside UTF-8 the empty pattern becomes a blank and a pattern with dots an asterisk,
    // whichever dots are set. The solid block still appears, as it comes from the line-drawing
    // set.
    EXPECT_EQ(vt.RowText(0), utf8 ? "A\u2800\u2812\u28ff\u2588" : "A **\u2588");
    EXPECT_EQ(f.terminal->ShowsUnicode(), utf8);
  }
}

TEST(NcursesTerminal, StandInsOutsideAUtf8Locale) {
  for (const bool line_drawing : {true, false}) {
    SCOPED_TRACE(line_drawing);
    Fixture f(16, false, line_drawing);
    f.screen.Write(1, 1, "\xc9\xcd\xbb\xb0 A\x82\xf8", 0x07);
    f.terminal->Flush(f.screen);
    const VtScreen vt = f.Shown();
    // With line drawing the double frame turns into a single one; without it, into plain ASCII.
    // The accented letter loses its accent either way.
    EXPECT_EQ(vt.RowText(0), line_drawing ? "┌─┐▒ Ae°" : "+=+: Aeo");
    // 0xE2 is the first byte of the UTF-8 form of the box-drawing characters, so finding it would
    // mean they went out unconverted.
    EXPECT_EQ(f.tty->written.find("\xe2"), std::string::npos);  // no UTF-8 at all
  }
}

TEST(NcursesTerminal, ASmallTerminalShowsOnlyWhyAndRunsOn) {
  Fixture f(16, true, true, 80, 24);
  EXPECT_TRUE(f.terminal->TooSmall());
  FillPattern(f.screen, 5);
  f.terminal->Flush(f.screen);
  VtScreen vt = f.Shown();
  for (int row = 0; row < 30; ++row) {
    SCOPED_TRACE(row);
    // Both lines are centred: (80 - 46) / 2 = 17 blanks before the first and (80 - 41) / 2 = 19
    // before the second. Two lines in 24 rows start at row (24 - 2) / 2 = 11, counted from 0.
    if (row == 11) EXPECT_EQ(vt.RowText(row), std::string(17, ' ') + "Moltrane needs a terminal of at least 80 x 25.");
    else if (row == 12) EXPECT_EQ(vt.RowText(row), std::string(19, ' ') + "This one is 80 x 24. Enlarge it to go on.");
    else EXPECT_EQ(vt.RowText(row), "");
  }
  // Keys go on; a click on the message is on nothing.
  f.tty->Type(0, "\x1b[<0;20;12M\x1b[1;3Q");
  // A mouse press on the message is queued ahead of the key. One Read has to pass over it and
  // return the key.
  const std::optional<Event> key = f.terminal->Read(50);
  ASSERT_TRUE(key.has_value());
  EXPECT_TRUE(key->IsKey(0x6900));
  f.screen.Write(1, 1, "drawn behind the message", 0x1F);
  f.terminal->Flush(f.screen);
  EXPECT_EQ(f.Shown().RowText(0), "");

  f.tty->Resize(60, 10);
  f.terminal->Flush(f.screen);
  vt = f.Shown();
  EXPECT_EQ(vt.RowText(4), std::string(7, ' ') + "Moltrane needs a terminal of at least 80 x 25.");
  EXPECT_EQ(vt.RowText(5), std::string(9, ' ') + "This one is 60 x 10. Enlarge it to go on.");

  // Exactly the size needed counts as enough. The whole screen has to appear, with the text that
  // was drawn while the message stood there.
  f.tty->Resize(80, 25);
  f.terminal->Flush(f.screen);
  EXPECT_FALSE(f.terminal->TooSmall());
  ExpectShows(f.Shown(), f.screen);
}

TEST(NcursesTerminal, TheTerminalIsRestoredFromAnyPointOfTheOutput) {
  Fixture whole;
  FillPattern(whole.screen, 9);
  whole.terminal->Flush(whole.screen);
  const std::string restore = whole.tty->restore;
  const std::string output = whole.tty->written;
  // Cut anywhere (a crash in the middle of an escape sequence or a character), then the
  // restore: the terminal is back as it was.
  for (std::size_t cut = 0; cut < 400 && cut < output.size(); ++cut) {
    VtScreen vt(100, 30);
    vt.Run(output.substr(0, cut));
    // Counted before the restore: if the cut left a sequence half finished, the start of the
    // restore must not come out as text.
    const int printed = vt.Printed();
    vt.Run(restore);
    EXPECT_EQ(vt.Printed(), printed) << cut;  // no stray characters
    EXPECT_FALSE(vt.alternate) << cut;
    EXPECT_TRUE(vt.wrap) << cut;
    EXPECT_TRUE(vt.cursor_shown) << cut;
    EXPECT_FALSE(vt.mouse) << cut;
    EXPECT_FALSE(vt.line_drawing) << cut;
  }
  // The way out sends what waits, then the restore.
  Fixture f;
  f.tty->room = 0;
  f.terminal->Flush(f.screen);
  const std::size_t waiting = f.terminal->Waiting();
  const std::size_t sent = f.tty->written.size();
  EXPECT_GT(waiting, 0u);
  // Destroying the terminal calls Leave. The fake stays in the Fixture, so its bytes can be
  // checked afterwards.
  f.terminal.reset();
  EXPECT_TRUE(f.tty->left);
  // Exactly the waiting bytes and the restore are added, so nothing was dropped or sent twice.
  EXPECT_EQ(f.tty->written.size(), sent + waiting + f.tty->restore.size());
}

TEST(NcursesTerminal, ReadsKeysWithTheEscapeDelay) {
  Fixture f;
  f.tty->Type(0, "\x1b");
  std::optional<Event> event = f.terminal->Read(50);
  ASSERT_TRUE(event.has_value());
  EXPECT_TRUE(event->IsKey(keys::kEsc));
  // A lone Esc byte may be the start of a key sequence, so the read waits for more before it
  // answers, but not for its whole 50 ms.
  EXPECT_GE(f.terminal->NowMs(), 25u);
  EXPECT_LT(f.terminal->NowMs(), 50u);

  f.tty->Type(f.tty->now, "\x1b[A");
  event = f.terminal->Read(50);
  ASSERT_TRUE(event.has_value());
  EXPECT_TRUE(event->IsKey(keys::kUp));

  // A poll does not wait: Esc-led input that is no key yet is Esc.
  f.tty->Type(f.tty->now, "\x1b[");
  const std::uint64_t before = f.tty->now;
  event = f.terminal->Read(0);
  ASSERT_TRUE(event.has_value());
  EXPECT_TRUE(event->IsKey(keys::kEsc));
  EXPECT_EQ(f.tty->now, before);
  EXPECT_EQ(f.terminal->Read(100), std::nullopt);  // the partial is dropped, not a second Esc

  // Clicks beside the screen are on nothing; on it they are clicks.
  f.tty->Type(f.tty->now, "\x1b[<0;90;5M\x1b[<0;80;25M");
  // The press at column 90 is skipped and the one at 80, 25, the last cell of the screen, is
  // returned.
  event = f.terminal->Read(50);
  ASSERT_TRUE(event.has_value());
  EXPECT_TRUE(event->IsClick());
  EXPECT_EQ(event->mouse.column, 80);

  // Nothing typed: the read waits its time and no longer.
  const std::uint64_t start = f.tty->now;
  EXPECT_EQ(f.terminal->Read(50), std::nullopt);
  EXPECT_EQ(f.tty->now, start + 50);
}

TEST(NcursesTerminal, AGoneTerminalNeitherSpinsNorStopsTheProgram) {
  Fixture f;
  f.tty->gone = true;
  f.tty->waits = 0;
  EXPECT_EQ(f.terminal->Read(50), std::nullopt);
  // The fake lets the full timeout pass on every wait, so a read that waits more than twice would
  // be looping on the hang-up.
  EXPECT_LE(f.tty->waits, 2);
  f.screen.Write(1, 1, "x", 7);
  f.terminal->Flush(f.screen);
  f.terminal->Flush(f.screen);
  // The damage is cleared although nothing could be written; otherwise the changes would wait for
  // a terminal that never comes back.
  EXPECT_FALSE(f.screen.AnyDamage());
  EXPECT_LE(f.tty->write_calls, 3);
}

TEST(NcursesTerminal, BellAndDescription) {
  Fixture f(8);
  f.terminal->Bell();
  EXPECT_EQ(f.Shown().bells, 1);
  EXPECT_EQ(f.terminal->Description(), "xterm-test, 8 colours, bright as bold, UTF-8");
}

TEST(TerminalCapabilities, FromTheTerminalDatabase) {
  std::string problem;
  const auto xterm = LoadCapabilities("xterm", problem);
  ASSERT_TRUE(xterm.has_value()) << problem;
  EXPECT_EQ(xterm->colours, 8);
  // The capability takes the row first and counts from 0, while the sequence counts from 1: 4 and
  // 9 become 5 and 10.
  EXPECT_EQ(Expand(xterm->cursor_address, 4, 9), "\x1b[5;10H");
  EXPECT_TRUE(xterm->mouse);
  EXPECT_FALSE(xterm->line_drawing_chars.empty());
  EXPECT_FALSE(LoadCapabilities("no-such-terminal", problem).has_value());
  EXPECT_EQ(problem, "The terminal type \"no-such-terminal\" is not known here.");
}

}  // namespace
}  // namespace moltrane
