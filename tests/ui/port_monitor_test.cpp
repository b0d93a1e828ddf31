// The port monitor on the memory screen over the simulated port of the example mill (port 1:
// pins 1 to 9, 14 and 16 outputs, 10 to 13 and 15 inputs, 17 and 18 to 25 free): the strip and
// its pins in both colour schemes, the active mode's keys, clicks, blinking and input error in
// virtual time, and the core sending it back to passive or closing it.
#include "ui/port_monitor.h"

#include <gtest/gtest.h>

#include "ui/desktop_fill.h"
#include "ui/status_rig.h"

namespace moltrane {
namespace {

using testing::StatusRig;
using namespace colour;

constexpr std::uint8_t kStrip = Attribute(kBlack, kLightGrey);
constexpr std::uint8_t kLegendKey = Attribute(kRed, kLightGrey);
constexpr std::uint8_t kError = Attribute(kBlue, kLightGrey);
constexpr KeyCode kCtrlP = 0x1910;
constexpr KeyCode kIgnored = 'x';  // a key the monitor passes on: ends the wait of Next()

// Starts a test with the status display drawn and the strip shown in passive mode. ToggleDisplay
// is a switch, not a setter, so a test that wants the strip hidden calls it once more.
struct MonitorRig : StatusRig {
  MonitorRig() {
    status.Draw();
    monitor.ToggleDisplay();
  }
  // Needs the strip shown and the monitor passive, since ToggleMode would otherwise do nothing or
  // switch back. A failed ASSERT here ends only this helper, and the calling test runs on.
  void Activate() {
    monitor.ToggleMode();
    ASSERT_TRUE(monitor.Active());
  }
  // Runs the event loop over what the script holds until the key the monitor passes on.
  void RunScript() {
    // The key goes in behind whatever the test has already scripted. Next() returns the first
    // event the monitor leaves alone, so getting this key back also shows that the monitor took
    // the scripted events before it.
    terminal.PushKey(kIgnored);
    const Event event = loop.Next();
    EXPECT_TRUE(event.IsKey(kIgnored));
  }
  // Virtual time passing while the loop waits.
  void Wait(std::uint64_t ms) {
    // The pause queues behind keys and clicks pushed earlier, so those are handled first and the
    // time counts from them. Successive waits add up: 450 ms and then 100 ms stand at 0.55 s.
    terminal.PushPause(ms);
    RunScript();
  }
  // Reads the level at the simulated port 1, not the bit in OutputImage, so a test sees whether a
  // toggle really reached the port.
  bool PinHigh(int pin) const { return sim->OutputPinHigh(1, pin); }
  std::string Text(int column, int row, std::size_t length) const {
    return screen.TextAt(column, row, static_cast<int>(length));
  }
  bool StripHolds(int column, int row, const std::string& text, std::uint8_t attribute) const {
    // The length comes from the text, so trailing blanks count too and must carry the strip's
    // colour. This is how leftovers of a longer text are noticed.
    return Text(column, row, text.size()) == text && Coloured(column, row, static_cast<int>(text.size()), attribute);
  }
  bool RowsAreDesktop(int left, int right) const {
    for (int row = PortMonitor::kTop; row <= PortMonitor::kBottom; ++row)
      for (int column = left; column <= right; ++column) {
        const Cell& cell = screen.At(column, row);
        if (cell.code != kDesktopCharacter || cell.attribute != palette[Role::Desktop]) return false;
      }
    return true;
  }
  // Refers to the monitor owned by the status display, which belongs to the base class and
  // therefore exists before this member is bound.
  PortMonitor& monitor = status.Monitor();
};

TEST(PortMonitor, TheStripWithItsLegendsAndPins) {
  MonitorRig rig;
  ASSERT_TRUE(rig.monitor.Shown());
  EXPECT_TRUE(rig.StripHolds(1, 21, "  Port: LPT1 (0378h)", kStrip));
  EXPECT_TRUE(rig.StripHolds(28, 21, "Ctrl+F2", kLegendKey));
  EXPECT_TRUE(rig.StripHolds(36, 21, "Configure display", kStrip));
  EXPECT_TRUE(rig.StripHolds(1, 22, "  Mode: Passive", kStrip));
  EXPECT_TRUE(rig.StripHolds(28, 22, "Alt+F2", kLegendKey));
  EXPECT_TRUE(rig.StripHolds(36, 22, "Toggle Mode", kStrip));
  EXPECT_TRUE(rig.StripHolds(53, 21, " ", kStrip));
  EXPECT_TRUE(rig.StripHolds(1, 23, " ", kStrip));
  struct Case {
    int pin, column, row;
    std::string text;
  };
  // A pin takes four cells. The upper row runs left to right from column 2, so pin 9 is at 2 + 4 *
  // 8 = 34. The lower row runs right to left from column 48, so pin 25 is at 48 - 4 * 11 = 4.
  const Case cases[] = {
      {1, 2, 23, "  1 "}, {9, 34, 23, "  9 "}, {13, 50, 23, " 13 "}, {14, 48, 24, " 14 "}, {25, 4, 24, " 25 "},
  };
  for (const Case& c : cases) EXPECT_EQ(rig.Text(c.column, c.row, 4), c.text) << c.pin;
  // One blank and 13 pins of four cells make 53 characters, the full width of the strip.
  EXPECT_EQ(rig.Text(1, 23, 53), " " + [] {
    std::string pins;
    for (int pin = 1; pin <= 13; ++pin) pins += (pin < 10 ? "  " : " ") + std::to_string(pin) + " ";
    return pins;
  }());

  rig.monitor.ToggleDisplay();
  EXPECT_FALSE(rig.monitor.Shown());
  EXPECT_TRUE(rig.RowsAreDesktop(1, 53));
}

TEST(PortMonitor, ThePortItWatches) {
  MonitorRig rig;
  // LPT1 comes last because the rig starts on it: checked first, it would pass even if
  // ApplySettings painted nothing.
  const std::pair<int, std::string> cases[] = {
      {2, "  Port: LPT2 (0278h)"}, {3, "  Port: LPT3 (03BCh)"}, {1, "  Port: LPT1 (0378h)"}};
  for (const auto& [port, text] : cases) {
    PortMonitorSettings settings = rig.monitor.Settings();
    settings.port = port;
    rig.monitor.ApplySettings(settings);
    EXPECT_EQ(rig.Text(1, 21, text.size()), text);
  }
}

// The colour of a pin by scheme, its use and its bit.
TEST(PortMonitor, PinColoursInBothSchemes) {
  // With logic levels the colour depends on the bit alone. With pin usage the background tells the
  // use (blue output, cyan input, brown neither) and the foreground the bit (light green set,
  // white clear).
  const std::uint8_t kSetLogic = Attribute(kWhite, kGreen), kClearLogic = Attribute(kWhite, kBrown);
  struct Case {
    const char* what;
    int pin;
    bool set;
    std::uint8_t logic_levels;
    std::uint8_t pin_usage;
  };
  const Case cases[] = {
      {"drive enable output, set", 1, true, kSetLogic, Attribute(kLightGreen, kBlue)},
      {"drive enable output, clear", 1, false, kClearLogic, Attribute(kWhite, kBlue)},
      {"step output, set", 2, true, kSetLogic, Attribute(kLightGreen, kBlue)},
      {"limit input, active", 13, true, kSetLogic, Attribute(kLightGreen, kCyan)},
      {"limit input, inactive", 13, false, kClearLogic, Attribute(kWhite, kCyan)},
      {"coolant output, set", 14, true, kSetLogic, Attribute(kLightGreen, kBlue)},
      {"coolant output, clear", 14, false, kClearLogic, Attribute(kWhite, kBlue)},
      {"free control pin", 17, false, kClearLogic, Attribute(kWhite, kBrown)},
      {"ground pin", 25, false, kClearLogic, Attribute(kWhite, kBrown)},
  };
  for (const Case& c : cases) {
    MonitorRig rig;
    PortState& port = rig.machine.ports.Port(1);
    // Pin 13 is an input, so its state has to come from the simulated limit switch. The other pins
    // take theirs from the output image, which is changed directly here without a write to the
    // port.
    if (c.pin == 13) {
      rig.sim->ForceInput(io::kLimit3, c.set);
    } else if (c.set) {
      port.OutputImage |= OutputPinMask(c.pin);
    } else {
      // The complement is computed as int, hence the cast back to the 16 bits of the image.
      port.OutputImage = static_cast<std::uint16_t>(port.OutputImage & ~OutputPinMask(c.pin));
    }
    // The strip does not know of the change made above until it is painted again. The first check
    // relies on logic levels being the scheme a new rig starts with.
    rig.status.Refresh();
    const int column = PinColumn(c.pin), row = PinRow(c.pin);
    EXPECT_TRUE(rig.Coloured(column, row, 4, c.logic_levels)) << c.what;
    PortMonitorSettings settings = rig.monitor.Settings();
    settings.scheme = PinColourScheme::PinUsage;
    rig.monitor.ApplySettings(settings);
    EXPECT_TRUE(rig.Coloured(column, row, 4, c.pin_usage)) << c.what;
  }
}

TEST(PortMonitor, APinClaimedTwiceShowsRedUnlessContentionIsIgnored) {
  MonitorRig rig;
  PortState& port = rig.machine.ports.Port(1);
  rig.machine.ports.ClaimPin(1, 17, 2);
  rig.machine.ports.ClaimPin(1, 17, 2);
  // The second claim turns the stored use negative: the size still tells the use, 2, and the sign
  // tells that the pin was claimed more than once. Red depends on that sign, and ignoring
  // contention brings back the blue of an output.
  ASSERT_EQ(port.PinUse[17], -2);
  port.OutputImage |= OutputPinMask(17);
  PortMonitorSettings settings = rig.monitor.Settings();
  settings.scheme = PinColourScheme::PinUsage;
  rig.monitor.ApplySettings(settings);
  EXPECT_TRUE(rig.Coloured(PinColumn(17), PinRow(17), 4, Attribute(kLightGreen, kRed)));
  settings.ignore_contention = true;
  rig.monitor.ApplySettings(settings);
  EXPECT_TRUE(rig.Coloured(PinColumn(17), PinRow(17), 4, Attribute(kLightGreen, kBlue)));
  // An output however often claimed: the operator may toggle it.
  rig.Activate();
  // The bit was set above, so one toggle must clear it. An unclaimed pin 17 would be refused
  // instead.
  rig.terminal.PushKey('&');
  rig.RunScript();
  EXPECT_EQ(port.OutputImage & OutputPinMask(17), 0);
}

TEST(PortMonitor, AnInputPinIsRefusedAndTheErrorLeavesAfterTenSeconds) {
  MonitorRig rig;
  rig.Activate();
  EXPECT_TRUE(rig.StripHolds(1, 22, "  Mode: Active ", kStrip));
  const std::uint16_t image = rig.machine.ports.Port(1).OutputImage;
  // Counting the writes as well as comparing the image catches a refused key that writes the same
  // value to the port again.
  const int writes = rig.registers.DataWrites(1);
  rig.terminal.PushKey('!');  // pin 11
  rig.Wait(9'900);
  EXPECT_TRUE(rig.StripHolds(28, 22, "Error: Pin 11 is an input. ", kError));
  rig.status.Draw();  // the desktop painted again: the error stays its time
  EXPECT_TRUE(rig.StripHolds(28, 22, "Error: Pin 11 is an input. ", kError));
  EXPECT_EQ(rig.machine.ports.Port(1).OutputImage, image);
  EXPECT_EQ(rig.registers.DataWrites(1), writes);
  // 9.9 s and 0.2 s put this at 10.1 s, just past the ten seconds.
  rig.Wait(200);
  EXPECT_TRUE(rig.StripHolds(28, 22, "Alt+F2", kLegendKey));
  EXPECT_TRUE(rig.StripHolds(36, 22, "Toggle Mode", kStrip));
  // The error is 27 characters from column 28, so it reaches column 54. The legend ends at column
  // 46: the strip's blanks must return in 47 to 53, and the desktop in 54, which lies outside the
  // strip.
  EXPECT_TRUE(rig.StripHolds(47, 22, std::string(7, ' '), kStrip));
  EXPECT_EQ(rig.screen.At(54, 22).code, kDesktopCharacter);
}

TEST(PortMonitor, KeysAndClicksSelectPins) {
  struct Case {
    const char* what;
    Event event;
    int pin;
    bool toggles;
  };
  auto key = [](KeyCode code) { return Event::Of(KeyEvent{code, 0}); };
  // Aims at the second of the pin's four cells, so the hit test must accept more than the first
  // column.
  auto click = [](int pin) { return Event::Of(MouseEvent{MouseButton::Left, true, PinColumn(pin) + 1, PinRow(pin)}); };
  const Case cases[] = {
      {"digit 2", key('2'), 2, true},
      {"digit 9", key('9'), 9, true},
      {"digit 1: drive enable", key('1'), 1, true},
      {"dollar sign: pin 14", key('$'), 14, true},
      {"caret: pin 16", key('^'), 16, true},
      {"digit 0: pin 10, an input", key('0'), 10, false},
      {"ampersand: pin 17, free", key('&'), 17, false},
      {"number sign: pin 13, an input", key('#'), 13, false},
      {"click on pin 3", click(3), 3, true},
      {"click on pin 14", click(14), 14, true},
      {"click on pin 12", click(12), 12, false},
  };
  // A new rig for each case, so that neither a toggled level nor an error still on show carries
  // over.
  for (const Case& c : cases) {
    MonitorRig rig;
    rig.Activate();
    const bool before = rig.PinHigh(c.pin);
    rig.terminal.PushEvent(c.event);
    rig.RunScript();
    EXPECT_EQ(rig.PinHigh(c.pin), c.toggles ? !before : before) << c.what;
    // The free pin 17 is refused with the same words as a real input. Toggling and the error
    // exclude each other, so each case checks both.
    const std::string error = "Error: Pin " + std::to_string(c.pin) + " is an input. ";
    EXPECT_EQ(rig.Text(28, 22, error.size()) == error, !c.toggles) << c.what;
    const bool set = (rig.machine.ports.Port(1).OutputImage & OutputPinMask(c.pin)) != 0;
    if (c.toggles) {
      EXPECT_TRUE(rig.Coloured(PinColumn(c.pin), PinRow(c.pin), 4, Attribute(kWhite, set ? kGreen : kBrown))) << c.what;
    }
  }
}

TEST(PortMonitor, ClicksBesideThePinsPassOn) {
  MonitorRig rig;
  rig.Activate();
  // The left margin, the column right of the strip, the cell before pin 25, pin 25 itself and the
  // legend. The ground pin is not refused with an error like pin 17; its click simply passes on.
  const std::pair<int, int> cells[] = {{1, 23}, {54, 23}, {3, 24}, {4, 24} /* pin 25 */, {30, 22}};
  for (const auto& [column, row] : cells) {
    rig.terminal.PushEvent(Event::Of(MouseEvent{MouseButton::Left, true, column, row}));
    const std::optional<Event> passed = rig.loop.Poll();
    EXPECT_TRUE(passed && passed->kind == Event::Kind::Mouse) << column << "," << row;
  }
}

TEST(PortMonitor, ARightClickBlinksAPinEveryHalfSecond) {
  MonitorRig rig;
  rig.Activate();
  const bool start = rig.PinHigh(2);
  rig.terminal.PushEvent(Event::Of(MouseEvent{MouseButton::Right, true, PinColumn(2), PinRow(2)}));
  // The right click itself changes nothing: the first change falls between 0.45 s and 0.55 s, the
  // second between 0.95 s and 1.05 s.
  rig.Wait(450);
  EXPECT_EQ(rig.monitor.BlinkingPin(), 2);
  EXPECT_EQ(rig.PinHigh(2), start);
  rig.Wait(100);  // 0.55 s
  EXPECT_EQ(rig.PinHigh(2), !start);
  rig.Wait(400);  // 0.95 s
  EXPECT_EQ(rig.PinHigh(2), !start);
  rig.Wait(100);  // 1.05 s
  EXPECT_EQ(rig.PinHigh(2), start);

  // Selecting a pin stops the blinking.
  rig.terminal.PushKey('2');
  // The key toggles the pin once, from start to its opposite, and a full second without a further
  // change shows that the blinking has ended.
  rig.Wait(1'000);
  EXPECT_EQ(rig.monitor.BlinkingPin(), std::nullopt);
  EXPECT_EQ(rig.PinHigh(2), !start);

  // Ctrl+P starts the last blinking pin again, and stops it.
  rig.terminal.PushKey(kCtrlP);
  rig.Wait(550);
  EXPECT_EQ(rig.monitor.BlinkingPin(), 2);
  EXPECT_EQ(rig.PinHigh(2), start);
  // Unlike selecting the pin, Ctrl+P stops the blinking without a toggle, so the level stays where
  // the last blink left it.
  rig.terminal.PushKey(kCtrlP);
  rig.Wait(1'000);
  EXPECT_EQ(rig.monitor.BlinkingPin(), std::nullopt);
  EXPECT_EQ(rig.PinHigh(2), start);

  // An input pin does not blink.
  rig.terminal.PushEvent(Event::Of(MouseEvent{MouseButton::Right, true, PinColumn(11), PinRow(11)}));
  rig.RunScript();
  EXPECT_EQ(rig.monitor.BlinkingPin(), std::nullopt);
  EXPECT_EQ(rig.Text(28, 22, 11), "Error: Pin ");
}

TEST(PortMonitor, TheActiveModeRedrawsThePinsEveryHalfSecond) {
  MonitorRig rig;
  rig.Activate();
  rig.sim->ForceInput(io::kLimit3, true);
  // The forced input shows only at the next half-second redraw: at 0.3 s the pin still has its old
  // colour, at 0.6 s the new one.
  rig.Wait(300);
  EXPECT_TRUE(rig.Coloured(PinColumn(13), PinRow(13), 4, Attribute(kWhite, kBrown)));
  rig.Wait(300);
  EXPECT_TRUE(rig.Coloured(PinColumn(13), PinRow(13), 4, Attribute(kWhite, kGreen)));
}

TEST(PortMonitor, ABlockStartingPutsItBackToPassive) {
  MonitorRig rig;
  rig.Activate();
  rig.machine.ports.ForceFullIo = true;
  rig.machine.ports.ControlMode = ControlRegisterMode::Input;
  rig.machine.ports.InitPorts();
  // Makes sure the forced modes really gave pin 17 another use. Otherwise the 0 expected after the
  // block would prove nothing about the ports being initialised again.
  ASSERT_EQ(rig.machine.ports.Port(1).PinUse[17], 1);
  ASSERT_EQ(rig.machine.RunLine("F10"), ResultCode::Ok);
  EXPECT_FALSE(rig.monitor.Active());
  EXPECT_TRUE(rig.monitor.Shown());
  EXPECT_TRUE(rig.StripHolds(1, 22, "  Mode: Passive", kStrip));
  // The port modes are back as configured, and the ports initialised with them.
  EXPECT_FALSE(rig.machine.ports.ForceFullIo);
  EXPECT_EQ(rig.machine.ports.ControlMode, ControlRegisterMode::AsConfigured);
  EXPECT_EQ(rig.machine.ports.Port(1).PinUse[17], 0);
  // Digits reach the toolkit again.
  const bool before = rig.PinHigh(2);
  rig.terminal.PushKey('2');
  const std::optional<Event> passed = rig.loop.Poll();
  EXPECT_TRUE(passed && passed->IsKey('2'));
  EXPECT_EQ(rig.PinHigh(2), before);
}

TEST(PortMonitor, SayClosesItAndLocksItOut) {
  MonitorRig rig;
  rig.Activate();
  ASSERT_EQ(rig.machine.RunLine("SAY #5"), ResultCode::Ok);
  EXPECT_FALSE(rig.monitor.Shown());
  EXPECT_FALSE(rig.monitor.Active());
  EXPECT_TRUE(rig.machine.ports.PortMonitorLockout);
  // SAY writes on row 24, which is also the strip's lower pin row, so the two cannot share the
  // screen. That is why only rows 21 to 23 are checked for desktop below.
  EXPECT_EQ(rig.Text(2, 24, 11), "Variable 5:");
  for (int row = 21; row <= 23; ++row) EXPECT_EQ(rig.screen.At(10, row).code, kDesktopCharacter) << row;
  rig.monitor.ToggleDisplay();  // F2 does nothing while locked out
  EXPECT_FALSE(rig.monitor.Shown());
  rig.machine.ports.PortMonitorLockout = false;  // the settings dialog confirmed
  rig.monitor.ToggleDisplay();
  EXPECT_TRUE(rig.monitor.Shown());
}

TEST(PortMonitor, SayWithTheMonitorHiddenLocksNothing) {
  MonitorRig rig;
  // Hides the strip the rig had shown. SAY then has nothing to close, and the operator can still
  // open the monitor afterwards.
  rig.monitor.ToggleDisplay();
  ASSERT_EQ(rig.machine.RunLine("SAY #5"), ResultCode::Ok);
  EXPECT_FALSE(rig.machine.ports.PortMonitorLockout);
}

TEST(PortMonitor, ModeNeedsTheStripShown) {
  MonitorRig rig;
  rig.Activate();
  // Puts up the error for pin 11 first, so that hiding also has to clear column 54, one beyond the
  // strip's own width.
  rig.terminal.PushKey('!');
  rig.RunScript();
  // Hiding goes passive first: the error goes with the strip, digits pass on.
  rig.monitor.ToggleDisplay();
  EXPECT_FALSE(rig.monitor.Shown());
  EXPECT_FALSE(rig.monitor.Active());
  EXPECT_TRUE(rig.RowsAreDesktop(1, 53));
  EXPECT_EQ(rig.screen.At(54, 22).code, kDesktopCharacter);  // the error's last blank
  rig.monitor.ToggleMode();
  EXPECT_FALSE(rig.monitor.Active());
  rig.terminal.PushKey('2');
  const std::optional<Event> passed = rig.loop.Poll();
  EXPECT_TRUE(passed && passed->IsKey('2'));
}

}  // namespace
}  // namespace moltrane
