#include "tui/key_repeat_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tui/key_scan_code.h"
#include "tui/terminal_guarded_keys.h"
#include "tui/text_screen.h"

namespace moltrane {
namespace {

constexpr std::uint64_t Ms(double ms) { return static_cast<std::uint64_t>(ms * kTicksPerSecond / 1000.0 + 0.5); }

// A terminal whose keys arrive at ticks of a virtual clock; a read that waits moves the clock
// on to the next key or to the end of its wait.
class TimedTerminal final : public Terminal {
 public:
  explicit TimedTerminal(VirtualTickSource& clock) : clock_(clock) {}
  void At(double ms, KeyCode key, std::uint8_t modifiers = 0) {
    script_.push_back({Ms(ms), Event::Of(KeyEvent{key, modifiers})});
  }
  void Flush(TextScreen&) override {}
  std::optional<Event> Read(int timeout_ms) override {
    ++reads;
    if (timeout_ms > 0) {
      const std::uint64_t end = clock_.Peek() + Ms(timeout_ms);
      const std::uint64_t next = script_.empty() ? end : std::min(end, script_.front().tick);
      if (next > clock_.Peek()) clock_.Advance(next - clock_.Peek());
    }
    if (script_.empty() || script_.front().tick > clock_.Peek()) return std::nullopt;
    const Event event = script_.front().event;
    script_.pop_front();
    return event;
  }
  std::uint64_t NowMs() const override { return static_cast<std::uint64_t>(clock_.Peek() * 1000.0 / kTicksPerSecond); }
  void Bell() override {}
  bool Arrived() const { return !script_.empty() && script_.front().tick <= clock_.Peek(); }
  int reads = 0;

 private:
  struct Timed {
    std::uint64_t tick;
    Event event;
  };
  VirtualTickSource& clock_;
  std::deque<Timed> script_;
};

struct Rig {
  VirtualTickSource clock;
  TextScreen screen;
  TimedTerminal terminal{clock};
  EventLoop loop{screen, terminal};
  KeyRepeatKeys keys{loop, clock, 700, 120};

  void To(double ms) {
    if (Ms(ms) > clock.Peek()) clock.Advance(Ms(ms) - clock.Peek());
  }
  // Polls every millisecond up to `ms`, as the jog loop polls while it runs.
  std::vector<int> HeldAt(double ms) {
    for (double t = static_cast<double>(clock.Peek()) * 1000.0 / kTicksPerSecond + 1; t < ms; t += 1) {
      To(t);
      keys.Poll();
    }
    To(ms);
    keys.Poll();
    std::vector<int> held;
    for (int code = 1; code < scan::kCount; ++code)
      if (keys.Down(code)) held.push_back(code);
    return held;
  }
};

using Codes = std::vector<int>;

TEST(KeyRepeatKeys, AKeyIsHeldUntilItsRepeatsStop) {
  // A wait ends on the tick it reaches; the probes just after an end allow for the rounding of
  // milliseconds to ticks.
  struct Probe {
    double ms;
    bool held;
  };
  struct Case {
    const char* name;
    std::vector<double> key_ms;  // Right arrives at these times
    std::vector<Probe> probes;
  };
  std::vector<double> press_and_repeats{0};  // the terminal's delay of 500 ms, then every 30 ms to 1 s
  for (double t = 500; t <= 1000; t += 30) press_and_repeats.push_back(t);
  const Case cases[] = {
      {"a press alone lasts the first wait", {0}, {{0, true}, {699, true}, {700.01, false}, {2000, false}}},
      {"repeats keep it", press_and_repeats, {{650, true}, {980, true}, {1099, true}, {1100.01, false}}},
      // A gap longer than the next wait ends it; the key after the gap is a new press.
      {"a gap", {0, 500, 530, 700}, {{649, true}, {650.01, false}, {699, false}, {700, true}, {1399, true}, {1400.01, false}}},
      {"a repeat just in time", {0, 500, 619, 738}, {{737, true}, {857, true}, {858.01, false}}},
  };
  for (const Case& c : cases) {
    Rig rig;
    ASSERT_TRUE(rig.keys.Install(IdentityScanCodeMap()));
    for (double t : c.key_ms) rig.terminal.At(t, keys::kRight);
    for (const Probe& p : c.probes)
      EXPECT_EQ(rig.HeldAt(p.ms), p.held ? Codes{scan::kRight} : Codes{}) << c.name << " at " << p.ms << " ms";
  }
}

TEST(KeyRepeatKeys, ModifiersComeWithTheirKey) {
  Rig rig;
  ASSERT_TRUE(rig.keys.Install(IdentityScanCodeMap()));
  rig.terminal.At(0, keys::kAltRight, modifier::kAlt);
  rig.terminal.At(500, keys::kAltRight, modifier::kAlt);
  // Alt let go: the repeats come plain, and Alt ends a wait after its last key.
  rig.terminal.At(530, keys::kRight);
  rig.terminal.At(560, keys::kRight);
  EXPECT_EQ(rig.HeldAt(0), (Codes{scan::kAlt, scan::kRight}));
  EXPECT_EQ(rig.HeldAt(510), (Codes{scan::kAlt, scan::kRight}));
  EXPECT_EQ(rig.HeldAt(619), (Codes{scan::kAlt, scan::kRight}));
  EXPECT_EQ(rig.HeldAt(620.01), (Codes{scan::kRight}));
  EXPECT_EQ(rig.HeldAt(680.01), Codes{});
  // Alt lasts as long as the last key that came with it.
  rig.terminal.At(1000, keys::kAltLeft, modifier::kAlt);
  rig.terminal.At(1100, keys::AltLetterKey('h'), modifier::kAlt);
  EXPECT_EQ(rig.HeldAt(1100), (Codes{35, scan::kAlt, scan::kLeft}));
  EXPECT_EQ(rig.HeldAt(1750), (Codes{35, scan::kAlt}));
  EXPECT_EQ(rig.HeldAt(1800.01), Codes{});
}

TEST(KeyRepeatKeys, KeyWordsGiveThePhysicalKey) {
  struct Case {
    KeyCode key;
    std::uint8_t code;
  };
  const Case cases[] = {
      {keys::kEsc, 1},        {keys::kRight, 77},     {keys::kAltRight, 77},  {keys::kCtrlRight, 77},
      {keys::kAltUp, 72},     {keys::kCtrlUp, 72},    {keys::kAltPgDn, 81},   {keys::kCtrlPgUp, 73},
      {keys::kAltHome, 71},   {keys::kCtrlHome, 71},  {keys::kAltDel, 83},    {keys::kCtrlIns, 82},
      {keys::AltDigitKey(1), 2}, {keys::AltDigitKey(8), 9}, {keys::AltDigitKey(0), 11},
      {keys::kAltMinus, 12},  {keys::kAltEquals, 13}, {0x0C2D, 12},           {0x0D3D, 13},
      {keys::AltLetterKey('e'), 18}, {keys::CtrlLetterKey('e'), 18}, {0x1E61, 30}, {0x1E41, 30},
      {keys::kF1, 0x3B},      {keys::ShiftFunctionKey(1), 0x3B}, {keys::CtrlFunctionKey(5), 0x3F},
      {keys::AltFunctionKey(10), 0x44}, {keys::kF11, 0x57}, {keys::AltFunctionKey(12), 0x58},
      {keys::kAltTab, 15},    {keys::kShiftTab, 15},  {keys::kAltEnter, 28},  {keys::kAltEsc, 1},
      // Characters pushed without their key, as a test or a key line may.
      {'x', 45},              {'\r', 28},             {'\x1b', 1},            {'-', 12},
      {0xFF00, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PhysicalScanCode(c.key), c.code) << std::hex << c.key;
}

TEST(KeyRepeatKeys, KeysActAsTheirMappedCodes) {
  Rig rig;
  ScanCodeMap map = IdentityScanCodeMap();
  map[scan::kRight] = scan::kLeft;
  map[scan::kAlt] = scan::kCtrl;
  ASSERT_TRUE(rig.keys.Install(map));
  rig.terminal.At(0, keys::kAltRight, modifier::kAlt);
  EXPECT_EQ(rig.HeldAt(0), (Codes{scan::kCtrl, scan::kLeft}));
}

// While installed the terminal's keys reach only the held keys, the core's keyboard polling
// included; on Remove what waits is dropped, and keys typed before Install are no presses.
TEST(KeyRepeatKeys, TheTerminalsKeysReachOnlyThemWhileInstalled) {
  Rig rig;
  int seen_by_others = 0;
  rig.loop.AddKeyHandler([&](const Event&) {
    ++seen_by_others;
    return HandlerResult::Ignored;
  });
  rig.terminal.At(0, keys::kF8);  // the key that opened jog mode
  rig.loop.PushKey(keys::kRight);
  rig.To(10);
  ASSERT_TRUE(rig.keys.Install(IdentityScanCodeMap()));
  EXPECT_EQ(rig.HeldAt(10), Codes{});
  rig.terminal.At(20, keys::kUp);
  rig.To(20);
  EXPECT_FALSE(rig.loop.Poll()) << "a move polling the keyboard finds nothing";
  EXPECT_EQ(rig.HeldAt(20), (Codes{scan::kUp}));
  EXPECT_EQ(seen_by_others, 0);

  rig.terminal.At(30, keys::kUp);  // typed while the dialog opens
  rig.To(40);
  rig.loop.PushKey(keys::kEnter);
  rig.keys.Remove();
  EXPECT_FALSE(rig.keys.IsInstalled());
  EXPECT_FALSE(rig.terminal.Arrived());
  EXPECT_FALSE(rig.loop.Poll());
  EXPECT_EQ(rig.HeldAt(40), Codes{});
  rig.terminal.At(50, keys::kEnter);  // the dialog's own key
  rig.To(50);
  const std::optional<Event> event = rig.loop.Poll();
  ASSERT_TRUE(event);
  EXPECT_TRUE(event->IsKey(keys::kEnter));
  EXPECT_EQ(seen_by_others, 1);

  // Installed again: nothing left over.
  rig.terminal.At(60, keys::kRight);
  rig.To(60);
  ASSERT_TRUE(rig.keys.Install(IdentityScanCodeMap()));
  EXPECT_EQ(rig.HeldAt(60), Codes{});
}

TEST(KeyRepeatKeys, AWaitEndsWithAKeyOrWhenAHeldKeyIsReleased) {
  Rig rig;
  ASSERT_TRUE(rig.keys.Install(IdentityScanCodeMap()));
  rig.keys.Wait(250);
  EXPECT_EQ(rig.clock.Peek(), Ms(250)) << "nothing came";
  rig.terminal.At(400, keys::kRight);
  rig.keys.Wait(1000);
  EXPECT_EQ(rig.clock.Peek(), Ms(400));
  EXPECT_EQ(rig.HeldAt(400), (Codes{scan::kRight}));
  rig.keys.Wait(5000);
  EXPECT_GE(rig.clock.Peek(), Ms(1100));
  EXPECT_LE(rig.clock.Peek(), Ms(1102));
  EXPECT_EQ(rig.HeldAt(rig.clock.Peek() * 1000.0 / kTicksPerSecond), Codes{});
  EXPECT_EQ(rig.keys.Method(), "Held keys: terminal key repeat");
}

// Held keys that do not read the terminal (the input devices) get its keys taken away too.
class FixedKeys final : public HeldKeys {
 public:
  bool Install(const ScanCodeMap&) override { return installed = can_install; }
  void Remove() override { installed = false; }
  bool IsInstalled() const override { return installed; }
  void Poll() override {}
  bool Down(int code) const override { return installed && code == scan::kRight; }
  void Wait(int) override {}
  std::string Method() const override { return "Held keys: input device /dev/input/event3"; }
  bool installed = false;
  bool can_install = true;
};

TEST(TerminalGuardedKeys, TheTerminalIsQuietWhileInstalledAndDroppedAfter) {
  Rig rig;
  auto owned = std::make_unique<FixedKeys>();
  FixedKeys& inner = *owned;
  TerminalGuardedKeys keys(std::move(owned), rig.loop);
  inner.can_install = false;
  rig.terminal.At(0, keys::kF8);
  EXPECT_FALSE(keys.Install(IdentityScanCodeMap()));
  ASSERT_TRUE(rig.loop.Poll()) << "not installed: the terminal is left alone";

  inner.can_install = true;
  rig.terminal.At(10, keys::kF8);
  rig.To(10);
  ASSERT_TRUE(keys.Install(IdentityScanCodeMap()));
  EXPECT_FALSE(rig.terminal.Arrived()) << "dropped on Install";
  EXPECT_TRUE(keys.Down(scan::kRight));
  rig.terminal.At(20, keys::kRight);
  rig.To(20);
  EXPECT_FALSE(rig.loop.Poll());
  rig.terminal.At(30, keys::kRight);
  rig.To(30);
  keys.Remove();
  EXPECT_FALSE(rig.terminal.Arrived());
  EXPECT_FALSE(keys.IsInstalled());
  rig.terminal.At(40, keys::kEnter);
  rig.To(40);
  ASSERT_TRUE(rig.loop.Poll());
  EXPECT_EQ(keys.Method(), "Held keys: input device /dev/input/event3");
}

}  // namespace
}  // namespace moltrane
