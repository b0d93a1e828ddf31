// The speed map editor on the memory screen: its rows becoming the map on OK (a valid and an
// invalid map), paging, Goto, Reload and Cancel.
#include "ui/speed_map_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "spindle_speed_rig.h"

namespace moltrane {
namespace {

using testing::SpindleSpeedRig;

// The editor's form stands centred: 56 x 20 cells from column 13, row 3.
constexpr int kLeft = 13, kTop = 3;
constexpr int kFirstRowLine = kTop + 2;
// The index counts from 0 within the page shown, not within the map. Row numbers come
// right-aligned in four cells.
std::string RowNumberShown(const TextScreen& shown, int i) { return shown.TextAt(kLeft + 2, kFirstRowLine + i, 4); }
// Values are left-aligned, so an expected text needs its trailing blanks, as in "100 ".
std::string ValueShown(const TextScreen& shown, int i) { return shown.TextAt(kLeft + 7, kFirstRowLine + i, 4); }
std::string RpmShown(const TextScreen& shown, int i) { return shown.TextAt(kLeft + 21, kFirstRowLine + i, 10); }

// The editor works on the rig's own map. The base is constructed first, so the loop, palette,
// operator and map exist when the editor takes them.
struct EditorRig : SpindleSpeedRig {
  SpeedMapEditor editor{ui.loop, ui.palette, machine.oper, machine.spindle_speed.map};
  // Runs the editor on the script and checks that it was used up.
  void Run() {
    editor.Run();
    // Input left over would mean that the editor closed before the end of the script.
    EXPECT_TRUE(ui.terminal.ScriptDone());
  }
  // The rows from the first, each a value and an rpm typed over what the fields hold.
  void TypeRows(const std::vector<std::pair<std::string, std::string>>& rows) {
    // Two Tabs per row lead from the value to the rpm and on to the next row's value, so after one
    // row the focus is on the second row's value.
    for (const auto& [value, rpm] : rows) {
      Replace(value);
      Tab();
      Replace(rpm);
      Tab();
    }
  }
  void Alt(char letter) { ui.Alt(letter); }
};

// Turns the points into pairs, which the test macros can compare and print.
std::vector<std::pair<int, double>> PointsOf(const SpeedMap& map, int number) {
  std::vector<std::pair<int, double>> points;
  for (const SpeedPoint& point : map.Points(number)) points.emplace_back(point.value, point.rpm);
  return points;
}

TEST(SpeedMapEditor, RowsWithAValueAndAPositiveRpmBecomeTheMapInRowOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> rows;
    std::vector<std::pair<int, double>> points;
    bool valid;
  };
  // Rows are stored as they stand, not sorted by value. A usable map needs at least two points
  // whose rpm rises with the value: 300/1500 before 100/500 passes, 100/500 with 300/400 does not.
  const Case cases[] = {
      {"two rising points", {{"100", "500"}, {"300", "1500"}}, {{100, 500}, {300, 1500}}, true},
      {"rows out of value order", {{"300", "1500"}, {"100", "500"}}, {{300, 1500}, {100, 500}}, true},
      {"the rpm falls as the value rises", {{"100", "500"}, {"300", "400"}}, {{100, 500}, {300, 400}}, false},
      {"rows without a value or an rpm are left out",
       {{"100", "500"}, {"0", "700"}, {"200", "0"}, {"250", "-5"}, {"300", "1500"}},
       {{100, 500}, {300, 1500}},
       true},
      {"a single point", {{"512", "1000"}}, {{512, 1000}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a rig of its own, or the points of the case before would still be in the
    // map.
    EditorRig rig;
    rig.TypeRows(c.rows);
    rig.Alt('O');
    rig.Run();
    // OK stores the rows even when they make an unusable map; the check on the next line is what
    // tells the two apart.
    EXPECT_EQ(PointsOf(rig.Map(), 1), c.points);
    EXPECT_EQ(rig.Map().Prepare(), c.valid);
    // Opened again, the editor tells whether the map can be used.
    rig.ui.Look();
    rig.ui.terminal.PushKey(keys::kEsc);
    rig.Run();
    EXPECT_EQ(SpindleSpeedRig::Shows(rig.ui.LastLook(), "Invalid Map"), !c.valid);
  }
}

TEST(SpeedMapEditor, OpensOnTheCurrentMapsPoints) {
  EditorRig rig;
  rig.TwoPointMap();
  // Look is a step of the script: it keeps a copy of the screen at that point, which can be read
  // after the editor has closed.
  rig.ui.Look();
  rig.ui.terminal.PushKey(keys::kEsc);
  rig.Run();
  const TextScreen& shown = rig.ui.LastLook();
  EXPECT_NE(shown.RowText(kTop).find(" Edit: Speed Map No. 1 (M40)"), std::string::npos) << shown.RowText(kTop);
  EXPECT_EQ(shown.TextAt(kLeft + 7, kTop + 1, 17), "Value         RPM");
  EXPECT_FALSE(SpindleSpeedRig::Shows(shown, "Invalid Map"));
  EXPECT_EQ(RowNumberShown(shown, 0), "   1");
  EXPECT_EQ(ValueShown(shown, 0), "100 ");
  EXPECT_EQ(RpmShown(shown, 0), "500.00    ");
  EXPECT_EQ(ValueShown(shown, 1), "300 ");
  EXPECT_EQ(RpmShown(shown, 1), "1500.00   ");
  // The map has two points, so from the third row on the fields hold 0.
  EXPECT_EQ(ValueShown(shown, 2), "0   ");
  EXPECT_EQ(RowNumberShown(shown, 15), "  16");

  EditorRig other;
  // The title follows the selected map: its M number is 39 plus the map number, so map 3 shows
  // M42.
  other.Map().SelectMap(3);
  other.ui.Look();
  other.ui.terminal.PushKey(keys::kEsc);
  other.Run();
  EXPECT_NE(other.ui.LastLook().RowText(kTop).find(" Edit: Speed Map No. 3 (M42)"), std::string::npos);
  EXPECT_TRUE(SpindleSpeedRig::Shows(other.ui.LastLook(), "Invalid Map")) << "an empty map cannot be prepared";
}

TEST(SpeedMapEditor, PagesSixteenRowsBetweenRow1And1008AndKeepsEditsAcrossPages) {
  EditorRig rig;
  rig.TypeRows({{"100", "500"}});
  rig.Alt('P');
  rig.ui.Look();  // 0: Prev on the first page stays there
  rig.Alt('N');
  rig.Alt('N');
  rig.ui.Look();  // 1: rows 33 to 48
  // Paging leaves the focus on the same line of the form. Each row has two fields, so two steps up
  // lead from the second value to the first, here in row 33.
  rig.ui.Keys({keys::kUp, keys::kUp});  // from the second row's value back to the first's
  rig.TypeRows({{"300", "1500"}});
  // More presses than needed: from row 33 the last page is 61 pages away. It begins at 1023 - 16 +
  // 1 = 1008, and further presses stay there.
  for (int i = 0; i < 70; ++i) rig.Alt('N');
  rig.ui.Look();  // 2: the last page
  // From row 1008, 63 pages of 16 lead back to the start; the rest must stay at row 1.
  for (int i = 0; i < 70; ++i) rig.Alt('P');
  rig.ui.Look();  // 3: back at the first
  rig.Alt('O');
  rig.Run();
  const auto& looks = rig.ui.looks;
  ASSERT_EQ(looks.size(), 4u);
  EXPECT_EQ(RowNumberShown(looks[0], 0), "   1");
  EXPECT_EQ(RowNumberShown(looks[1], 0), "  33");
  EXPECT_EQ(RowNumberShown(looks[1], 15), "  48");
  EXPECT_EQ(RowNumberShown(looks[2], 0), "1008");
  EXPECT_EQ(RowNumberShown(looks[2], 15), "1023");
  EXPECT_EQ(RowNumberShown(looks[3], 0), "   1");
  EXPECT_EQ(ValueShown(looks[3], 0), "100 ");
  // The points typed in rows 1 and 33 become neighbours, because the empty rows between them are
  // left out.
  EXPECT_EQ(PointsOf(rig.Map(), 1), (std::vector<std::pair<int, double>>{{100, 500}, {300, 1500}}));
}

TEST(SpeedMapEditor, GotoShowsTheRowOfAValueOrElseOfAnRpm) {
  struct Case {
    const char* name;
    std::string number;
    const char* first_shown;
    int bells;
  };
  // Row i holds value i and rpm 10 * i. 250 is also the rpm of row 25, but the value wins. 3155
  // exceeds the highest value, 1023, and falls between the 3150 of row 315 and the 3160 of row
  // 316, which is shown. 99999 is above both columns, so the bell sounds and the page stays.
  const Case cases[] = {
      {"a value", "250", " 250", 0},
      {"an rpm that is no value", "3155", " 316", 0},
      {"a row near the end shows the last page", "1020", "1008", 0},
      {"nothing found", "99999", "   1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig;
    for (int i = 1; i <= SpeedMap::kMaxValue; ++i) rig.Map().AddPoint(i, 10.0 * i);
    // Sixteen rows of two fields lie before the Goto field.
    rig.Tab(32);
    for (int i = 0; i < 4; ++i) rig.ui.terminal.PushKey(keys::kBackspace);  // the field's "0.00"
    rig.ui.Type(c.number);
    rig.Alt('G');
    rig.ui.Look();
    rig.ui.terminal.PushKey(keys::kEsc);
    rig.Run();
    EXPECT_EQ(RowNumberShown(rig.ui.LastLook(), 0), c.first_shown);
    EXPECT_EQ(rig.ui.terminal.bells, c.bells);
  }
}

TEST(SpeedMapEditor, ReloadAfterTheCautionAndCancelKeepTheMap) {
  // The recorded text of a box is its title, a slash and its message, with bars between the
  // message lines.
  const char* const kCaution = " Caution /Reloading the map will overwrite any|  changes you have made.  Continue?";
  struct Case {
    const char* name;
    int answer;  // to the caution
    const char* row_shown;
  };
  // Answer 0 is the Yes button and 1 is No.
  const Case cases[] = {{"Yes reads the map again", 0, "100 "}, {"No keeps the edits", 1, "150 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig;
    rig.TwoPointMap();
    // Changes only the form's first value; the map still holds 100.
    rig.Replace("150");
    // The caution is asked through the operator, not read from the terminal, so its answer is set
    // apart from the keys and before Reload is pressed.
    rig.op.AnswerButton(c.answer);
    rig.Alt('L');
    rig.ui.Look();
    rig.ui.terminal.PushKey(keys::kEsc);
    rig.Run();
    EXPECT_EQ(rig.BoxTexts(), std::vector<std::string>{kCaution});
    EXPECT_EQ(ValueShown(rig.ui.LastLook(), 0), c.row_shown);
    EXPECT_EQ(PointsOf(rig.Map(), 1), (std::vector<std::pair<int, double>>{{100, 500}, {300, 1500}}))
        << "Esc keeps the map";
  }
  // The Cancel button must drop the edit just as Esc does.
  EditorRig rig;
  rig.TwoPointMap();
  rig.Replace("150");
  rig.Alt('C');
  rig.Run();
  EXPECT_EQ(PointsOf(rig.Map(), 1), (std::vector<std::pair<int, double>>{{100, 500}, {300, 1500}})) << "Cancel";
}

}  // namespace
}  // namespace moltrane
