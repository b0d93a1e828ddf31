// The key line: its labels on the bottom row, the keys of the table and its hidden hot keys, a
// click on a label arriving as that label's key, and the help line in its place.
#include "tui/key_line.h"

#include <gtest/gtest.h>

#include "tui/hot_keys.h"
#include "widget_fixture.h"

namespace moltrane {
namespace {

constexpr KeyCode kCtrlN = 0x310E, kAltF2 = 0x6900, kCtrlF2 = 0x5F00;

// Eight keys, each with its own command number, so a mix-up shows in the result. The first four
// have labels, with tildes around the part drawn in the key colour; the last four are hidden hot
// keys that take no room on the row.
std::vector<KeyLineItem> TestKeys() {
  return {
      {keys::kF1, "~F1~ Help", 1608},
      {keys::kF2, "~F2~ Ports", 1801},
      {keys::kF6, "~F6~ Run", 1402},
      {AltKey('X'), "~Alt+X~ Exit", 1110},
      {kCtrlF2, "", 1802},
      {kAltF2, "", 1803},
      {kCtrlN, "", 1101},
      {AltKey('1'), "", 1151},
  };
}

TEST(KeyLine, DrawsItsLabelsOnTheBottomRow) {
  WidgetRig rig;
  KeyLine line(rig.loop, rig.palette, TestKeys());
  line.Draw();
  // The tildes are not drawn and take no column. The text fills 38 columns and the line has to
  // blank the other 42, up to column 80.
  const std::string text = " F1 Help  F2 Ports  F6 Run  Alt+X Exit";
  EXPECT_EQ(rig.screen.TextAt(1, 25, 80), text + std::string(80 - text.size(), ' '));
  EXPECT_EQ(rig.screen.At(2, 25).attribute, rig.Attr(Role::KeyLineKey));
  EXPECT_EQ(rig.screen.At(3, 25).attribute, rig.Attr(Role::KeyLineKey));
  EXPECT_EQ(rig.screen.At(4, 25).attribute, rig.Attr(Role::KeyLine));
  // Alt+X starts at column 29, after the label's leading blank at 28, and all five of its
  // characters up to column 33 carry the key colour.
  for (int c = 0; c < 5; ++c) EXPECT_EQ(rig.screen.At(29 + c, 25).attribute, rig.Attr(Role::KeyLineKey));
  EXPECT_EQ(rig.screen.At(80, 25).attribute, rig.Attr(Role::KeyLine));
}

TEST(KeyLine, KeysOfTheTableGiveTheirCommands) {
  struct Case {
    const char* name;
    KeyEvent key;
    std::optional<int> command;
  };
  // Alt with a character must find the entry stored under AltKey: 'x' with Alt gives 1110, while
  // 'x' alone gives nothing. F2's variants have key words of their own, so each keeps its own
  // command.
  const std::vector<Case> cases = {
      {"a labelled key", {keys::kF6, 0}, 1402},
      {"a hidden hot key", {kCtrlN, modifier::kCtrl}, 1101},
      {"Alt+F2 apart from F2", {kAltF2, modifier::kAlt}, 1803},
      {"Ctrl+F2 apart from F2", {kCtrlF2, modifier::kCtrl}, 1802},
      {"Alt+X as the PC's key word", {AltKey('X'), modifier::kAlt}, 1110},
      {"Alt+X as a character with the modifier", {'x', modifier::kAlt}, 1110},
      {"Alt+1", {'1', modifier::kAlt}, 1151},
      {"x alone is no hot key", {'x', 0}, std::nullopt},
      {"a key not in the table", {keys::kF5, 0}, std::nullopt},
  };
  WidgetRig rig;
  KeyLine line(rig.loop, rig.palette, TestKeys());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyLineHit hit = line.Handle(Event::Of(c.key));
    EXPECT_EQ(hit.command, c.command);
    // A key without a command must come back as Ignored, so that the caller can tell it from one
    // the line has used.
    EXPECT_EQ(hit.result, c.command ? HandlerResult::Handled : HandlerResult::Ignored);
  }
}

// A click gives no command itself. Handling the press puts the label's key into the loop, and the
// command comes only when that key is handled in its turn.
TEST(KeyLine, AClickOnALabelIsTheSameEventAsItsKey) {
  struct Case {
    int column;
    std::optional<int> command;  // none: nothing is pushed
  };
  // " F1 Help  F2 Ports  F6 Run  Alt+X Exit": each label with a blank either side.
  const std::vector<Case> cases = {{1, 1608}, {2, 1608}, {9, 1608},  {10, 1801}, {19, 1801},
                                   {20, 1402}, {27, 1402}, {28, 1110}, {39, 1110}, {40, std::nullopt},
                                   {80, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // A new rig for each column keeps events of one click out of the next case.
    WidgetRig rig;
    KeyLine line(rig.loop, rig.palette, TestKeys());
    line.Draw();
    rig.terminal.PushMouse(c.column, KeyLine::kRow);
    const Event press = rig.loop.Next();
    const KeyLineHit hit = line.Handle(press);
    // The press is Handled even at columns 40 and 80, where no label lies and no key is pushed.
    EXPECT_EQ(hit.result, HandlerResult::Handled);
    EXPECT_EQ(hit.command, std::nullopt);
    if (c.command) {
      // The pushed key comes before the button's release.
      const Event pushed = rig.loop.Next();
      ASSERT_EQ(pushed.kind, Event::Kind::Key);
      EXPECT_EQ(line.Handle(pushed).command, c.command);
    }
    const Event release = rig.loop.Next();
    ASSERT_EQ(release.kind, Event::Kind::Mouse);
    EXPECT_EQ(line.Handle(release).result, HandlerResult::Handled);
    // Nothing may be left over, which shows that a click pushes one key at most and that the
    // release pushes none.
    EXPECT_FALSE(rig.loop.Poll().has_value());
  }
}

TEST(KeyLine, OtherRowsAndRightClicksPushNothing) {
  WidgetRig rig;
  KeyLine line(rig.loop, rig.palette, TestKeys());
  // Column 3 lies within the F1 label, so only the row, and then the button, can be what keeps a
  // key from being pushed.
  EXPECT_EQ(line.Handle(Event::Of(MouseEvent{MouseButton::Left, true, 3, 24})).result, HandlerResult::Ignored);
  EXPECT_EQ(line.Handle(Event::Of(MouseEvent{MouseButton::Right, true, 3, 25})).result, HandlerResult::Handled);
  EXPECT_FALSE(rig.loop.Poll().has_value());
}

TEST(KeyLine, ShowsAHelpLineAndThenItsLabelsAgain) {
  WidgetRig rig;
  KeyLine line(rig.loop, rig.palette, TestKeys());
  line.Draw();
  // The screen as it was before the help, kept for the comparison at the end.
  const TextScreen labels = rig.screen;
  line.ShowHelp("Exit Moltrane");
  // Columns 15 and 16 held letters of the Ports label, so the two blanks at the end show that the
  // help clears what it doesn't cover.
  EXPECT_EQ(rig.screen.TextAt(1, 25, 16), " Exit Moltrane  ");
  EXPECT_EQ(rig.screen.At(2, 25).attribute, rig.Attr(Role::KeyLineHelp));
  line.ShowHelp("");
  EXPECT_EQ(FirstDifference(rig.screen, labels), "");
}

TEST(KeyLine, HotKeysCanBeTakenOutAndAdded) {
  WidgetRig rig;
  KeyLine line(rig.loop, rig.palette, TestKeys());
  line.Remove(AltKey('1'));
  // The entry is removed by its AltKey word but looked up as '1' with Alt, the form that found
  // 1151 before, so neither form may still reach it.
  EXPECT_EQ(line.CommandFor({'1', modifier::kAlt}), std::nullopt);
  line.Add({AltKey('2'), "", 1152});
  EXPECT_EQ(line.CommandFor({AltKey('2'), modifier::kAlt}), 1152);
}

}  // namespace
}  // namespace moltrane
