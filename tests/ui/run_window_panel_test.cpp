// The run window's message panel on the memory screen: the text rules, the word wrap beside the
// buttons, the label colours, the buttons' places and how they are answered.
#include "ui/run_window_panel.h"

#include <gtest/gtest.h>

#include "run_window_rig.h"
#include "tui/hot_keys.h"

namespace moltrane {
namespace {

// The tests paint the message panel on the memory screen with Show and read the cells back: the
// title on row 11, the message on rows 13 to 15 and the buttons on row 14, right of the text.
// Width, wrap and button column come from free functions, which are also checked on their own.
// Wait is driven by events pushed beforehand into the rig's terminal, which the panel reads
// through the rig's loop. It returns the button's number counted from 1, or 0 for an allowed Esc.
constexpr std::uint8_t kGround = Attribute(colour::kBlack, colour::kLightGrey);
constexpr std::uint8_t kBrown = Attribute(colour::kBrown, colour::kLightGrey);
constexpr std::uint8_t kBlue = Attribute(colour::kBlue, colour::kLightGrey);

struct PanelFixture : ::testing::Test {
  RunWindowRig rig{"G00 X1\nM30\n"};
  MessagePanel panel{rig.loop, rig.palette};
};

// Blanks go only between the words, so n words take 5n - 1 columns: ten take 49.
std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? " word" : "word");
  return text;
}

TEST_F(PanelFixture, TheMessageWrapsAtBlanksBesideTheButtons) {
  struct Case {
    int buttons;
    int width;
    int words_per_line;  // "word" and a blank: 10 words fill 49 columns
  };
  // Each button costs the text twelve columns: 49, 37, 25, 13. With one button seven words take 34
  // columns, and an eighth would need 39 of the 37.
  const Case cases[] = {{0, 49, 10}, {1, 37, 7}, {2, 25, 5}, {3, 13, 2}};
  const std::vector<std::string> labels = {"   ~O~K   ", " ~A~bort  ", "~C~ontinue"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    EXPECT_EQ(PanelTextWidth(c.buttons), c.width);
    panel.Show("Title:", Words(60), {labels.begin(), labels.begin() + c.buttons}, CommandPanelColours());
    std::string line = Words(c.words_per_line);
    // Padding to the full width makes the comparison cover the blanks after the last word as well.
    line.resize(static_cast<std::size_t>(c.width), ' ');
    for (int row = 13; row <= 15; ++row) {
      // Row 14 holds the buttons from column 23 on.
      const int shown = row == 14 && c.buttons > 0 ? std::min(c.width, 20) : c.width;
      EXPECT_EQ(rig.screen.TextAt(3, row, shown), line.substr(0, static_cast<std::size_t>(shown))) << row;
      EXPECT_TRUE(rig.AllIn(3, row, c.words_per_line * 5 - 1, kBlue)) << row;
    }
  }
}

TEST(PanelText, WrapCutsAWordLongerThanTheLineAndKeepsThreeLines) {
  // The fifteen letters are cut at six and twelve; the remaining "mno" shares its line with the
  // next word, as "mno pq" just fits.
  EXPECT_EQ(WrapPanelText("abcdefghijklmno pq", 6), (std::vector<std::string>{"abcdef", "ghijkl", "mno pq"}));
  // Five words need five lines at this width; "dd" and "ee" are dropped without a mark.
  EXPECT_EQ(WrapPanelText("aa bb cc dd ee", 2), (std::vector<std::string>{"aa", "bb", "cc"}));
  // A bar is a blank like any other: blanks at the ends go and runs become one.
  EXPECT_EQ(WrapPanelText("  Ensure|that   your  printer ", 49), (std::vector<std::string>{"Ensure that your printer"}));
  EXPECT_TRUE(WrapPanelText("", 49).empty());
}

TEST_F(PanelFixture, TheTitleIsCutAndItsLabelEndsAtTheFirstColon) {
  panel.Show("  Cycle|Complete:   time:  " + std::string(60, 'x'), "", {}, CommandPanelColours());
  // The tidied start takes 22 columns, which leaves 27 of the 49 for the x's.
  const std::string head = "Cycle Complete: time: " + std::string(27, 'x');
  EXPECT_EQ(rig.screen.TextAt(3, 11, 49), head);
  EXPECT_EQ(rig.screen.At(52, 11).code, ' ');
  // The label is "Cycle Complete:", columns 3 to 17. The second colon, after "time", does not
  // extend it.
  EXPECT_TRUE(rig.AllIn(3, 11, 15, kBrown));
  EXPECT_TRUE(rig.AllIn(18, 11, 34, kBlue));
  panel.Show("Printer Check", "", {}, CommandPanelColours());
  // A title without a colon is label from end to end.
  EXPECT_TRUE(rig.AllIn(3, 11, 13, kBrown));
}

TEST_F(PanelFixture, AProblemsLabelTakesTheColourOfItsKind) {
  struct Case {
    ResultCode kind;
    std::uint8_t foreground;
  };
  const Case cases[] = {
      {ResultCode::Ok, colour::kBlue},         {ResultCode::Aborted, colour::kBlue},
      {ResultCode::Problem, colour::kRed},     {ResultCode::Warning, colour::kCyan},
      {ResultCode::Critical, colour::kRed},    {ResultCode::Stopped, colour::kBlack},
      {ResultCode::M00Abort, colour::kBlack},  {ResultCode::M30End, colour::kBlack},
      {ResultCode::Unimplemented, colour::kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToInt(c.kind));
    panel.Show("Warning: text", "message", {}, ProblemPanelColours(c.kind));
    // "Warning:" fills columns 3 to 10 in the colour of its kind; the rest of the title and the
    // message stay blue whatever the kind.
    EXPECT_TRUE(rig.AllIn(3, 11, 8, Attribute(c.foreground, colour::kLightGrey)));
    EXPECT_TRUE(rig.AllIn(11, 11, 5, kBlue));
    EXPECT_TRUE(rig.AllIn(3, 13, 7, kBlue));
  }
}

TEST_F(PanelFixture, ClearingBlanksColumnsTwoToFiftyTwoOfRowsElevenToFifteen) {
  // Title and message are both longer than their space, so the rows are well filled before they
  // are cleared.
  panel.Show("Title: " + std::string(60, 't'), Words(60), {" ~A~bort  "}, CommandPanelColours());
  panel.Clear();
  for (int row = 11; row <= 15; ++row) {
    EXPECT_EQ(rig.screen.TextAt(2, row, 51), std::string(51, ' ')) << row;
    EXPECT_TRUE(rig.AllIn(2, row, 51, kGround)) << row;
  }
}

TEST_F(PanelFixture, ButtonsEndAtColumnFiftyFourAndStepTwelveColumnsLeft) {
  panel.Show("M06: Tool Change", "", {"  ~J~og   ", " ~A~bort  ", "~C~ontinue"}, CommandPanelColours());
  EXPECT_EQ(rig.screen.TextAt(47, 14, 8), "  Jog   ");
  EXPECT_EQ(rig.screen.TextAt(35, 14, 8), " Abort  ");
  EXPECT_EQ(rig.screen.TextAt(23, 14, 8), "Continue");
  // A button's column is 55 less its width and less twelve for each button before it: 55 - 8 = 47,
  // and 55 - 8 - 24 = 23.
  EXPECT_EQ(PanelButtonColumn(0, 8), 47);
  EXPECT_EQ(PanelButtonColumn(2, 8), 23);
}

TEST_F(PanelFixture, AButtonIsAnsweredByAltAndItsLetterAClickOrEnter) {
  struct Case {
    std::vector<Event> events;
    bool escape_allowed;
    int answer;
  };
  auto key = [](KeyCode code, std::uint8_t modifiers = 0) { return Event::Of(KeyEvent{code, modifiers}); };
  auto click = [](int column) { return Event::Of(MouseEvent{MouseButton::Left, true, column, 14}); };
  // The first button stands on columns 47 to 54 and the second on 35 to 42, so a click on 44 hits
  // neither, while 54 and 35 are edge columns that must count. Enter presses the focused button,
  // which is the first until Tab moves on. Esc is passed over unless it is allowed.
  const Case cases[] = {
      {{key(AltKey('R'))}, false, 1},
      {{key('e', modifier::kAlt)}, false, 2},
      {{key('e'), key(AltKey('E'))}, false, 2},  // the letter alone does not answer
      {{key(keys::kEnter)}, false, 1},
      {{key(keys::kTab), key(keys::kEnter)}, false, 2},
      {{click(44), click(54)}, false, 1},  // between the buttons: nothing
      {{click(35)}, false, 2},
      {{key(keys::kEsc), key(AltKey('E'))}, false, 2},
      {{key(keys::kEsc)}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    panel.Show("Cycle Complete:", "Run time", {" ~R~epeat ", "  ~E~xit  "}, CommandPanelColours());
    for (const Event& e : c.events) rig.terminal.PushEvent(e);
    EXPECT_EQ(panel.Wait(c.escape_allowed), c.answer);
    // Where an ignored event comes first, an empty script proves that it was read and did not
    // answer.
    EXPECT_TRUE(rig.terminal.ScriptDone());
  }
}

}  // namespace
}  // namespace moltrane
