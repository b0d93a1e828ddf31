// The full-screen operator on the memory terminal: the core's boxes, entries, notice, message
// line and key polling as the operator sees and answers them.
#include "ui/screen_operator.h"

#include <gtest/gtest.h>

#include "tui/memory_terminal.h"

namespace moltrane {
namespace {

// Counts the refreshes, so a test can tell that the operator passed the call on.
struct CountingStatus final : StatusRefresh {
  void Refresh() override { ++refreshes; }
  int refreshes = 0;
};

// Drops the direction it is given and reports Ok, so only the call and the returned result can be
// checked.
struct CountingJog final : JogEntry {
  ResultCode Jog(bool) override {
    ++jogs;
    return ResultCode::Ok;
  }
  int jogs = 0;
};

// Members are constructed in the order they stand here: the screen and terminal before the loop
// that takes them, and the operator last because it takes the loop, palette, status and jog.
struct ScreenFixture : ::testing::Test {
  TextScreen screen;
  MemoryTerminal terminal;
  EventLoop loop{screen, terminal};
  Palette palette;
  CountingStatus status;
  CountingJog jog;
  ScreenOperator op{loop, palette, status, jog};
  ScreenFixture() {
    terminal.on_unanswered = [] { ADD_FAILURE() << "a box waited for an answer the script does not give"; };
  }
  // Looks at one row at a time, so a text broken over two rows is not found.
  bool ScreenHas(const std::string& text) const {
    for (int row = 1; row <= kScreenRows; ++row)
      if (screen.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ScreenFixture, AQuestionIsAnsweredByItsButtonsHotKeysAndEsc) {
  // The bars split the text into lines, and the tildes enclose the letter that stands for the hot
  // key.
  const QuestionBox box{"M00 - Program Halt", "(check the vice)||Select Action?", {" ~C~ontinue ", "  ~A~bort  "},
                        {'C', 'A'}, false, 0};
  struct Case {
    std::vector<KeyCode> keys;
    int answer;
  };
  // Lower-case 'a' answers for the hot key 'A'. Tab moves from button 0 to button 1, so the Enter
  // after it gives 1.
  const Case cases[] = {
      {{keys::kEnter}, 0},
      {{'a'}, 1},
      {{keys::kTab, keys::kEnter}, 1},
      {{keys::kEsc, 'c'}, 0},  // Esc is not allowed here: the box stays
  };
  for (const Case& c : cases) {
    // The keys are queued first because Ask returns only once the box has been answered.
    for (KeyCode key : c.keys) terminal.PushKey(key);
    EXPECT_EQ(op.Ask(box), c.answer);
  }
  // Only the Esc flag differs from the box above, so the different outcome comes from the flag
  // alone.
  QuestionBox escapable = box;
  escapable.escape_allowed = true;
  terminal.PushKey(keys::kEsc);
  EXPECT_EQ(op.Ask(escapable), Operator::kEscaped);
}

TEST_F(ScreenFixture, AQuestionShowsItsTitleLinesAndButtonsThenPutsBackTheScreen) {
  // Covers all 80 x 25 cells with one character, so a cell the box fails to put back stands out in
  // the row comparison below.
  screen.Fill(1, 1, 80, 25, 176, 0x71);
  bool seen = false;
  // Looks at the screen while Ask is still waiting; by the time it returns the box is gone.
  loop.AddIdleHandler([&] {
    seen = ScreenHas("M00 - Program Halt") && ScreenHas("(check the vice)") && ScreenHas("Select Action?") &&
           ScreenHas("Continue") && ScreenHas("Abort");
  });
  // Gives the loop idle time with the box up, before Enter closes it.
  terminal.PushPause(100);
  terminal.PushKey(keys::kEnter);
  op.Ask({"M00 - Program Halt", "(check the vice)||Select Action?", {" ~C~ontinue ", "  ~A~bort  "}, {}, false, 0});
  EXPECT_TRUE(seen);
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(screen.RowText(row), std::string(80, static_cast<char>(176)));
}

TEST_F(ScreenFixture, AnEntryRefusesAValueOutOfItsRange) {
  // The last two numbers are the allowed range: 5 lies below 10 and is refused, 50 is taken.
  const EntryBox box{" Set Cycle Counter ", "Cycle Count", EntryKind::Integer, 8, 10, 1000};
  std::string value = "0";
  terminal.PushText("5");
  terminal.PushKey(keys::kEnter);  // refused: the box stays
  // Removes the refused 5, which is still in the field; otherwise the next digits would make 550,
  // which is also in range.
  terminal.PushKey(keys::kBackspace);
  terminal.PushText("50");
  terminal.PushKey(keys::kEnter);
  ASSERT_TRUE(op.Enter(box, value));
  EXPECT_EQ(value, "50");
  EXPECT_GE(terminal.bells, 1);
  // Esc on a second entry makes Enter return false and leaves the caller's value as it was.
  terminal.PushKey(keys::kEsc);
  EXPECT_FALSE(op.Enter(box, value));
  EXPECT_EQ(value, "50");
}

TEST_F(ScreenFixture, TheNoticeStaysWithoutAWaitAndTheMessageLineTakesItsColours) {
  // No key is scripted, so a notice that waited for one would fail the test through the fixture's
  // hook.
  op.ShowNotice({" M72 Handshake ", "Waiting for PLC input line to go inactive..."});
  EXPECT_TRUE(ScreenHas(" M72 Handshake "));
  EXPECT_EQ(screen.At(30, 10).attribute, 0x1F);
  op.CloseNotice();
  EXPECT_FALSE(ScreenHas(" M72 Handshake "));
  op.MessageLine("Variable 1: 12.5", 0x4E);
  EXPECT_EQ(screen.TextAt(2, 24, 16), "Variable 1: 12.5");
  EXPECT_EQ(screen.At(2, 24).attribute, 0x4E);
  // The earlier text began in column 2; a full line of blanks must leave nothing of it in the row.
  op.MessageLine(std::string(80, ' '), 0x17);
  EXPECT_EQ(screen.RowText(24), std::string(80, ' '));
  EXPECT_EQ(screen.At(2, 24).attribute, 0x17);
}

TEST_F(ScreenFixture, PollingKeepsAKeyUntilItIsReadAndPassesOverTheMouse) {
  EXPECT_FALSE(op.KeyWaiting());
  // The mouse event is queued ahead of Esc, so polling has to get past it to find the key.
  terminal.PushMouse(5, 5);
  terminal.PushKey(keys::kEsc);
  EXPECT_TRUE(op.KeyWaiting());
  EXPECT_TRUE(op.KeyWaiting());  // asking again does not lose it
  EXPECT_EQ(op.ReadKey(), keys::kEsc);
  EXPECT_EQ(op.LastKey(), keys::kEsc);
  EXPECT_FALSE(op.KeyWaiting());
  // With nothing queued, reading gives an empty result instead of waiting.
  EXPECT_EQ(op.ReadKey(), std::nullopt);
}

TEST_F(ScreenFixture, StatusAndJogGoToTheirSeams) {
  op.RefreshStatus();
  EXPECT_EQ(op.Jog(false), ResultCode::Ok);
  EXPECT_EQ(status.refreshes, 1);
  EXPECT_EQ(jog.jogs, 1);
}

}  // namespace
}  // namespace moltrane
