// The status window on the memory screen: every line at its row and colour, read from a machine
// with an example configuration, and the partial rewrites the core asks for.
#include "ui/status_display.h"

#include <gtest/gtest.h>

#include <functional>

#include "ui/desktop_fill.h"
#include "ui/status_rig.h"

namespace moltrane {
namespace {

using testing::Padded;
using testing::StatusRig;
using namespace colour;

// The window's own colour, expected on the borders and the lines; the status text in the top
// border has the other one.
constexpr std::uint8_t kWindow = Attribute(kWhite, kBlack);
constexpr std::uint8_t kStatusText = Attribute(kWhite, kRed);

// The top border from column 58 to 80 with `text` where it is centred.
std::string TopBorder(const std::string& text, int column) {
  // The border is 23 cells: a corner, 21 line characters and a corner. Column 58 is index 0, so
  // STOPPED at column 66 replaces the 7 characters from index 8 and leaves 8 on either side. The
  // text must fit, or the row would grow beyond 23.
  std::string row = "\xDA" + std::string(21, '\xC4') + "\xBF";
  row.replace(static_cast<std::size_t>(column - 58), text.size(), text);
  return row;
}

TEST(StatusDisplay, WithoutAxesOnlyPleaseConfigure) {
  StatusRig rig("");
  rig.status.Draw();
  // The first drawing sets this flag; the next test shows that it is still false until then.
  EXPECT_TRUE(rig.machine.reporter.ui_active);
  EXPECT_EQ(rig.screen.TextAt(58, 2, 23), TopBorder("STOPPED", 66));
  EXPECT_TRUE(rig.Coloured(66, 2, 7, kStatusText));
  EXPECT_EQ(rig.Line(3), Padded(" Please configure "));
  // With no axes the window keeps a fixed height: rows 3 to 12 inside and the bottom border on 13.
  // The rows without text must be blanked, not left as they were.
  for (int row = 4; row <= 12; ++row) EXPECT_EQ(rig.Line(row), Padded("")) << row;
  EXPECT_EQ(rig.screen.TextAt(58, 13, 23), "\xC0" + std::string(21, '\xC4') + "\xD9");
  EXPECT_EQ(rig.screen.At(58, 7).code, 0xB3);
  EXPECT_EQ(rig.screen.At(80, 7).code, 0xB3);
  EXPECT_TRUE(rig.Coloured(58, 3, 23, kWindow));
}

TEST(StatusDisplay, NothingIsDrawnBeforeTheFirstDrawing) {
  StatusRig rig;
  // None of these calls may touch the screen before Draw, but they are not all without effect: the
  // status text is remembered, and the first drawing below shows RUNNING instead of STOPPED.
  rig.status.Refresh();
  rig.status.SetStatusText(" RUNNING ");
  rig.status.ShowFeed();
  rig.status.ShowAxisMoving(1, true);
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(rig.screen.RowText(row), std::string(80, ' ')) << row;
  EXPECT_FALSE(rig.machine.reporter.ui_active);
  rig.status.Draw();
  EXPECT_EQ(rig.screen.TextAt(58, 2, 23), TopBorder(" RUNNING ", 65));
}

// Rows on the three-axis inch mill: axes 3 to 5, spindle 6, coolants 7 and 8, M01 9, block
// delete 10, tool 11, feed 12, modal code 13, override 14, cycle count 15, bottom border 16.
TEST(StatusDisplay, EachLineAtItsRow) {
  // Each case changes the loaded machine through set, draws once and compares one row. Cases that
  // need no change pass none.
  struct Case {
    const char* what;
    std::function<void(Machine&)> set;
    int row;
    std::string text;
  };
  auto none = [](Machine&) {};
  const Case cases[] = {
      {"X at its start", none, 3, " X:  0.000000in"},
      {"spindle off", none, 6, "Spindle:   - off - "},
      {"coolant A off", none, 7, "Coolant A: - off -"},
      {"coolant B off", none, 8, "Coolant B: - off -"},
      {"M01 off", none, 9, "M01 break: - off -"},
      {"block delete off", none, 10, "Block del: - off -"},
      {"no tool, absolute, XY", none, 11, "Tool: 00  ABS   XY"},
      {"no feed yet", none, 12, "Feed: 0.000 IPM"},
      {"the plane the configuration selected", none, 13, "G17  No fixture (G53)"},
      {"G80 without fixture", [](Machine& m) { m.modal.RememberedGCode = 80; }, 13, "G80  No fixture (G53)"},
      {"override 1", none, 14, "No feed override"},
      {"no cycles", none, 15, "Cycle count: 00000"},
      {"X in inches", [](Machine& m) { m.state.ProgramPosition[0] = 1.5; }, 3, " X:  1.500000in"},
      {"Y negative", [](Machine& m) { m.state.ProgramPosition[1] = -2.25; }, 4, " Y: -2.250000in"},
      {"X in millimetre program units",
       [](Machine& m) {
         // The position stays in the mill's inches, and the program unit only changes how it is
         // shown: 1.5 x 25.4 gives 38.100mm, with three decimals where inches have six.
         m.state.ProgramPosition[0] = 1.5;
         m.modal.WorkInImperialSystem = false;
       },
       3, " X:    38.100mm"},
      {"backlash up", [](Machine& m) { m.state.Show_Backlash = true; m.config.Axis(1).LastBacklashDir = 1; }, 3,
       "\x18X:  0.000000in"},
      {"backlash down", [](Machine& m) { m.state.Show_Backlash = true; m.config.Axis(2).LastBacklashDir = -1; }, 4,
       "\x19Y:  0.000000in"},
      {"no move yet", [](Machine& m) { m.state.Show_Backlash = true; }, 5, "\xECZ:  0.000000in"},
      {"spindle on at S0", [](Machine& m) { m.modal.spindle_on = true; }, 6, "Spindle:     ON"},
      {"spindle at S1200",
       [](Machine& m) {
         // With the spindle on, a speed of 0 shows ON, and any speed set, such as 1200 here,
         // replaces it with the rpm.
         m.modal.spindle_on = true;
         m.modal.spindle_speed = 1200;
       },
       6, "Spindle: 1200.00 rpm"},
      {"coolant A on", [](Machine& m) { m.modal.coolant_a = true; }, 7, "Coolant A:   ON"},
      {"coolant B on", [](Machine& m) { m.modal.coolant_b = true; }, 8, "Coolant B:   ON"},
      {"M01 on", [](Machine& m) { m.state.Halt_On_M01 = true; }, 9, "M01 break:   ON"},
      {"block delete on", [](Machine& m) { m.state.Execute_Slash = true; }, 10, "Block del:   ON"},
      {"tool 5, incremental, XZ",
       [](Machine& m) {
         m.modal.tool_in_use = 5;
         m.modal.incremental = true;
         m.modal.plane = Plane::XZ;
       },
       11, "Tool: 05  INC   XZ"},
      {"tool 12, YZ",
       [](Machine& m) {
         m.modal.tool_in_use = 12;
         m.modal.plane = Plane::YZ;
       },
       11, "Tool: 12  ABS   YZ"},
      {"feed 10 at 150%",
       [](Machine& m) {
         // The line shows the feed after the override, 10 x 1.5 = 15.000, and the asterisk marks
         // that an override is at work.
         m.modal.feed = 10;
         m.modal.feed_override = 1.5;
       },
       12, "Feed: *15.000 IPM"},
      {"override 150%", [](Machine& m) { m.modal.feed_override = 1.5; }, 14, "150%  feed override"},
      {"override 50%", [](Machine& m) { m.modal.feed_override = 0.5; }, 14, " 50%  feed override"},
      {"feed per revolution", [](Machine& m) {
         m.modal.feed = 0.01;
         m.modal.feed_mode = FeedMode::PerRevolution;
       },
       12, "Feed: 0.010 IPR"},
      {"feed in millimetres",
       [](Machine& m) {
         // The feed is held in inches as well, so 1 becomes 25.400 mm/min, and 0.01 per revolution
         // below becomes 0.254 mm/R.
         m.modal.feed = 1;
         m.modal.WorkInImperialSystem = false;
       },
       12, "Feed: 25.400 mm/min"},
      {"millimetres per revolution",
       [](Machine& m) {
         m.modal.feed = 0.01;
         m.modal.WorkInImperialSystem = false;
         m.modal.feed_mode = FeedMode::PerRevolution;
       },
       12, "Feed: 0.254 mm/R"},
      {"inverse time keeps its number",
       [](Machine& m) {
         // An inverse time feed is not a length per minute, so the switch to millimetres must
         // leave 2.5 as it is.
         m.modal.feed = 2.5;
         m.modal.WorkInImperialSystem = false;
         m.modal.feed_mode = FeedMode::InverseTime;
       },
       12, "Feed: 2.500 INV"},
      {"G01 with fixture 1",
       [](Machine& m) {
         // Fixtures 1 to 6 are shown with G54 to G59, the code being 53 plus the number; fixture 0
         // reads as no fixture with G53.
         m.modal.RememberedGCode = 1;
         m.modal.fixture_in_use = 1;
       },
       13, "G01  Fixture 1 (G54)"},
      {"fixture 6", [](Machine& m) { m.modal.fixture_in_use = 6; }, 13, "G17  Fixture 6 (G59)"},
      {"cycle 7", [](Machine& m) { m.run.CycleCounter = 7; }, 15, "Cycle count: 00007"},
      {"six-digit count", [](Machine& m) { m.run.CycleCounter = 123456; }, 15, "Cycle count: 123456"},
  };
  for (const Case& c : cases) {
    // A fresh rig for each case, so that no setting carries over into the next.
    StatusRig rig;
    ASSERT_EQ(rig.loaded, ResultCode::Ok);
    c.set(rig.machine);
    rig.status.Draw();
    EXPECT_EQ(rig.Line(c.row), Padded(c.text)) << c.what;
    EXPECT_TRUE(rig.Coloured(StatusDisplay::kTextColumn, c.row, 21, kWindow)) << c.what;
    // The bottom border must stay on row 16 whatever the case sets: none of these changes may add
    // or remove a line.
    EXPECT_EQ(rig.screen.At(58, 16).code, 0xC0) << c.what;
  }
}

TEST(StatusDisplay, DiameterLatheAndRotaryAxes) {
  struct Case {
    const char* example;
    std::function<void(Machine&)> set;
    int row;
    std::string text;
  };
  const Case cases[] = {
      {"LATHE2MM.INI",
       [](Machine& m) {
         // X on this lathe is shown as a diameter, so a position of 1.25 reads 2.500mm.
         m.state.ProgramPosition[0] = 1.25;
         m.modal.WorkInImperialSystem = false;
       },
       3, " X:     2.500mm"},
      {"LATHE2MM.INI",
       [](Machine& m) {
         // Z is the second axis, at index 1, and is not doubled: the same 1.25 stays 1.250mm.
         m.state.ProgramPosition[1] = 1.25;
         m.modal.WorkInImperialSystem = false;
       },
       4, " Z:     1.250mm"},
      {"LATHE2MM.INI",
       [](Machine& m) {
         // This machine's positions are in millimetres, so inches need both steps: 12.7 x 2 / 25.4
         // = 1.000000.
         m.state.ProgramPosition[0] = 12.7;
         m.modal.WorkInImperialSystem = true;
       },
       3, " X:  1.000000in"},
      {"MILL4MM.INI", [](Machine& m) { m.state.ProgramPosition[3] = 90; }, 6, " A: 90.000000\xF8"},
      {"MILL4MM.INI",
       [](Machine& m) {
         // The same position on a mill is only converted, not doubled: 12.7 / 25.4 = 0.500000.
         m.state.ProgramPosition[0] = 12.7;
         m.modal.WorkInImperialSystem = true;
       },
       3, " X:  0.500000in"},
  };
  for (const Case& c : cases) {
    StatusRig rig(c.example);
    ASSERT_EQ(rig.loaded, ResultCode::Ok) << c.example;
    c.set(rig.machine);
    rig.status.Draw();
    EXPECT_EQ(rig.Line(c.row), Padded(c.text)) << c.example << " row " << c.row;
  }
}

TEST(StatusDisplay, GearTextTakesARowBelowTheSpindle) {
  StatusRig rig;
  // A configured speed controller adds the gear line on row 7, which moves every line below the
  // spindle, and the bottom border, down by one.
  rig.machine.spindle_speed.controller.settings.configured = true;
  rig.status.Draw();
  EXPECT_EQ(rig.Line(7), Padded("Gear Ratio: 1   (M40)"));
  EXPECT_EQ(rig.Line(8), Padded("Coolant A: - off -"));
  EXPECT_EQ(rig.Line(16), Padded("Cycle count: 00000"));
  EXPECT_EQ(rig.screen.At(58, 17).code, 0xC0);
  rig.machine.modal.feed = 10;
  rig.machine.modal.feed_override = 1.5;
  // The partial rewrite has to follow the shift too: feed goes to row 13 and override to row 15.
  // Fixed rows 12 and 14 would overwrite the tool and modal code lines.
  rig.status.ShowFeed();
  EXPECT_EQ(rig.Line(13), Padded("Feed: *15.000 IPM"));
  EXPECT_EQ(rig.Line(15), Padded("150%  feed override"));
}

TEST(StatusDisplay, StatusTextCentredInTheTopBorder) {
  struct Case {
    std::string text;
    int column;
  };
  // The column is 58 plus half of what the text leaves free of 23 cells, rounded down: nine
  // characters give 58 + 7 = 65, and the twelve of Dry Verify give 58 + 5 = 63.
  const Case cases[] = {
      {" RUNNING ", 65}, {"VERIFYING", 65}, {" Dry Verify ", 63}, {"1 of 20", 66}, {" Stopped ", 65},
  };
  StatusRig rig;
  rig.status.Draw();
  // One rig takes all the texts in turn, so each has to clear the one before it.
  for (const Case& c : cases) {
    rig.status.SetStatusText(c.text);
    EXPECT_EQ(rig.screen.TextAt(58, 2, 23), TopBorder(c.text, c.column)) << c.text;
    EXPECT_TRUE(rig.Coloured(c.column, 2, static_cast<int>(c.text.size()), kStatusText)) << c.text;
    // The cell to the left must be back in the window's colour. After Dry Verify, which covers
    // columns 63 to 74, the shorter "1 of 20" starts at 66, and column 65 would stay red if the
    // border were not redrawn.
    EXPECT_EQ(rig.screen.At(c.column - 1, 2).attribute, kWindow) << c.text;
  }
  // A text wider than the border is kept whole but shown within it.
  const std::string wide(30, 'W');
  // Of the 30 characters only 21 fit between the corners, and both corners must survive, while
  // StatusText still returns all 30.
  rig.status.SetStatusText(wide);
  EXPECT_EQ(rig.status.StatusText(), wide);
  EXPECT_EQ(rig.screen.TextAt(58, 2, 23), "\xDA" + std::string(21, 'W') + "\xBF");
}

TEST(StatusDisplay, AxisInMotionAndFeedRewriteTheirLinesOnly) {
  StatusRig rig;
  rig.status.Draw();
  // Position, feed and override are changed without a drawing, so a line shows its new value only
  // once something rewrites it.
  rig.machine.state.ProgramPosition[0] = 2;
  rig.machine.modal.feed = 10;
  rig.machine.modal.feed_override = 1.5;
  rig.status.ShowAxisMoving(1, true);
  EXPECT_EQ(rig.Line(3), Padded(" X: In Motion..."));
  // The old feed still stands here, which proves that the axis call left the other lines alone.
  EXPECT_EQ(rig.Line(12), Padded("Feed: 0.000 IPM"));
  rig.status.ShowFeed();
  EXPECT_EQ(rig.Line(12), Padded("Feed: *15.000 IPM"));
  EXPECT_EQ(rig.Line(14), Padded("150%  feed override"));
  EXPECT_EQ(rig.Line(3), Padded(" X: In Motion..."));
  // The end of the motion puts the position back, read at this moment: the 2 set above, not the
  // value of the last full drawing.
  rig.status.ShowAxisMoving(1, false);
  EXPECT_EQ(rig.Line(3), Padded(" X:  2.000000in"));
  // Axis n has row n + 2, so a fourth axis on this three-axis mill would land on row 6, over the
  // spindle.
  rig.status.ShowAxisMoving(4, true);  // no such axis: the spindle line stays
  EXPECT_EQ(rig.Line(6), Padded("Spindle:   - off - "));
}

TEST(StatusDisplay, AShorterWindowGivesItsRowsBackToTheDesktop) {
  StatusRig rig;
  rig.status.Draw();
  // One axis less takes one row away, so the bottom border rises from row 16 to 15. Row 16 then
  // belongs to the desktop and must get its character and colour back across the full width, or
  // the old border would stay there.
  SetAxisCount(rig.machine.config, 2);
  rig.status.Draw();
  EXPECT_EQ(rig.screen.At(58, 15).code, 0xC0);
  for (int column = 58; column <= 80; ++column) {
    EXPECT_EQ(rig.screen.At(column, 16).code, kDesktopCharacter) << column;
    EXPECT_EQ(rig.screen.At(column, 16).attribute, rig.palette[Role::Desktop]) << column;
  }
}

TEST(StatusDisplay, TheCoreRefreshesItThroughTheOperator) {
  StatusRig rig;
  rig.status.Draw();
  // Nothing here calls the display. The line runs in the core, whose refresh goes to the screen
  // operator and from there through the rig's seam to the status window.
  ASSERT_EQ(rig.machine.RunLine("F12.5"), ResultCode::Ok);
  EXPECT_EQ(rig.Line(12), Padded("Feed: 12.500 IPM"));
  // G91 turns the mode to INC and G18 selects the XZ plane, so a single block changes two parts of
  // the tool line.
  ASSERT_EQ(rig.machine.RunLine("G91 G18"), ResultCode::Ok);
  EXPECT_EQ(rig.Line(11), Padded("Tool: 00  INC   XZ"));
}

}  // namespace
}  // namespace moltrane
