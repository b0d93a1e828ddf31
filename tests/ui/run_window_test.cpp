// The run window on the memory screen: the seven lines of the file with their colours, the line
// number, the command's state, the file name in the top border and the automated average.
#include "ui/run_window.h"

#include <gtest/gtest.h>

#include "run_window_rig.h"

namespace moltrane {
namespace {

// Each test builds a rig over a small program, changes the source or the status, has the window
// stack repaint the window and compares cells of the memory screen. The window takes its lines,
// line number and file name from the source, and the command text and the automated flag from the
// status. These changes are read back only after a Refresh, so that call must stand between the
// change and the check. The shortening of the file name is tested first as a plain function and
// then in the top border.
constexpr std::uint8_t kLineText = Attribute(colour::kYellow, colour::kBlue);
// For the lines before the current one.
constexpr std::uint8_t kLineDone = Attribute(colour::kLightGrey, colour::kBlue);
constexpr std::uint8_t kEndOfFile = Attribute(colour::kYellow, colour::kBlack);
constexpr std::uint8_t kCurrent = Attribute(colour::kBlack, colour::kCyan);
// For the end-of-file mark once the run has moved past the last line and the mark itself is
// current.
constexpr std::uint8_t kCurrentEnd = Attribute(colour::kBlack, colour::kRed);
constexpr std::uint8_t kLabel = Attribute(colour::kBlue, colour::kLightGrey);
constexpr std::uint8_t kGround = Attribute(colour::kBlack, colour::kLightGrey);

// The mark is centred in the 49 columns of a program line.
const std::string kEndLine = "               *** End of File ***               ";

// Fills with blanks so that a whole field is compared and text left over from an earlier drawing
// would fail.
std::string Padded(const std::string& text, std::size_t width = 49) {
  std::string out = text;
  out.resize(width, ' ');
  return out;
}

TEST(RunWindow, AThreeLineFileShowsItsLinesTheEndOfFileAndBlanksInTheirColours) {
  struct Case {
    int advances;  // CurrentLine is 1 + advances
    std::uint8_t rows[7];
  };
  const Case cases[] = {
      {0, {kCurrent, kLineText, kLineText, kEndOfFile, kLineText, kLineText, kLineText}},
      {1, {kLineDone, kCurrent, kLineText, kEndOfFile, kLineText, kLineText, kLineText}},
      {3, {kLineDone, kLineDone, kLineDone, kCurrentEnd, kLineText, kLineText, kLineText}},
  };
  for (const Case& c : cases) {
    RunWindowRig rig("G00 X1\nG01 Y2 F100\nM30\n");
    for (int i = 0; i < c.advances; ++i) rig.source.Advance();
    rig.stack.Refresh(rig.window);
    const std::string texts[7] = {"G00 X1", "G01 Y2 F100", "M30", kEndLine, "", "", ""};
    for (int k = 0; k < 7; ++k) {
      SCOPED_TRACE("line " + std::to_string(c.advances + 1) + ", row " + std::to_string(3 + k));
      EXPECT_EQ(rig.screen.TextAt(3, 3 + k, 49), Padded(texts[k]));
      EXPECT_TRUE(rig.AllIn(3, 3 + k, 49, c.rows[k]));
    }
    // The end-of-file mark counts as a line: three program lines and the mark make 4.
    EXPECT_EQ(rig.source.last, 4);
  }
}

TEST(RunWindow, ShowsItsFrameSeparatorLineNumberAndCommand) {
  RunWindowRig rig("G00 X1\nM30\n");
  rig.status.CommandText = "Run Cycle";
  rig.source.Advance();
  rig.stack.Refresh(rig.window);
  const TextScreen& s = rig.screen;
  // The frame runs from column 1, row 2 to column 55, row 18, which leaves 53 columns inside, from
  // 2 to 54. Column 56 lies outside and must stay blank.
  EXPECT_EQ(s.At(1, 2).code, 201);
  EXPECT_EQ(s.At(55, 18).code, 188);
  EXPECT_EQ(s.At(56, 10).code, ' ');
  EXPECT_EQ(s.At(1, 10).code, 199);
  EXPECT_EQ(s.At(55, 10).code, 182);
  EXPECT_EQ(s.TextAt(2, 10, 53), std::string(53, static_cast<char>(196)));
  EXPECT_EQ(s.TextAt(2, 12, 13), "Current Line#");
  EXPECT_TRUE(rig.AllIn(2, 12, 13, kLabel));
  EXPECT_EQ(s.TextAt(16, 12, 10), "         2");
  EXPECT_TRUE(rig.AllIn(16, 12, 10, kCurrent));
  EXPECT_EQ(s.TextAt(2, 14, 8), "Command:");
  EXPECT_TRUE(rig.AllIn(2, 14, 8, kLabel));
  EXPECT_EQ(s.TextAt(11, 14, 40), Padded("Run Cycle", 40));
  EXPECT_TRUE(rig.AllIn(11, 14, 40, kGround));
  // The source's name is the path of a temp file, so only the fixed start of the label is looked
  // for.
  EXPECT_NE(s.RowText(2).find(" File: "), std::string::npos);
}

TEST(RunWindow, TheTopBorderCentresTheFileNameShortened) {
  const std::string long_name(50, 'N');
  struct Case {
    std::string name, label;
  };
  // The name may take 44 columns. A path keeps its root or first level and its last part, with
  // "..." between, if that is shorter; "a/.../PART.CNC" would be longer than "a/b/PART.CNC", which
  // stays whole. In the last case "/jobs/.../" and 40 letters make 50, so the start goes too, and
  // ".../" with 40 letters is exactly 44. A bare name of 50 letters loses its first six.
  const Case cases[] = {
      {"PART.CNC", " File: PART.CNC "},
      {"parts/PART.CNC", " File: parts/PART.CNC "},              // one level: kept
      {"/parts/PART.CNC", " File: /parts/PART.CNC "},            // a root and one level
      {"a/b/PART.CNC", " File: a/b/PART.CNC "},                  // "..." would be longer
      {"/home/operator/parts/PART.CNC", " File: /home/.../PART.CNC "},
      {"C:\\CNC\\PARTS\\JOB1\\PART.CNC", " File: C:\\...\\PART.CNC "},
      {"C:\\CNC/PARTS\\JOB1/PART.CNC", " File: C:\\.../PART.CNC "},  // either separator
      {long_name, " File: " + long_name.substr(6) + " "},
      {"/jobs/parts/2026/" + long_name.substr(10), " File: .../" + long_name.substr(10) + " "},
  };
  for (const Case& c : cases) EXPECT_EQ(RunWindowFileLabel(c.name), c.label) << c.name;

  RunWindowRig rig("M30\n");
  rig.source.file_name = "/home/operator/parts/PART.CNC";
  rig.stack.Refresh(rig.window);
  const std::string label = " File: /home/.../PART.CNC ";
  // The label is 26 wide, so (53 - 26) / 2 = 13 border cells stand to its left and it starts at
  // column 15; the odd cell goes to the right.
  const int column = 2 + (53 - static_cast<int>(label.size())) / 2;
  EXPECT_EQ(rig.screen.TextAt(column, 2, static_cast<int>(label.size())), label);

  // A label shorter than the mode title replaces it whole: no piece of the title beside it.
  rig.source.file_name = "PART.CNC";
  rig.stack.Refresh(rig.window);
  const std::string short_label = " File: PART.CNC ";
  const int left = 2 + (53 - static_cast<int>(short_label.size())) / 2;
  std::string border(53, static_cast<char>(205));
  // The string begins at screen column 2, so the label's column 20 is index 18.
  border.replace(static_cast<std::size_t>(left - 2), short_label.size(), short_label);
  EXPECT_EQ(rig.screen.TextAt(2, 2, 53), border);
}

TEST(RunWindow, RowFifteenShowsTheAverageOnlyWhileAnAutomatedRunGoesOn) {
  RunWindowRig rig("M30\n");
  const std::string average = "Average time to make a part is 0:00:05";
  rig.window.SetAverage(average);
  rig.stack.Refresh(rig.window);
  // The average is already set, but without the automated flag the row stays blank.
  EXPECT_EQ(rig.screen.TextAt(2, 15, 53), std::string(53, ' '));
  // Setting the flag is enough: the window kept the text, and the next repaint shows it.
  rig.status.automated_flag = true;
  rig.stack.Refresh(rig.window);
  EXPECT_EQ(rig.screen.TextAt(2, 15, static_cast<int>(average.size())), average);
  EXPECT_TRUE(rig.AllIn(2, 15, static_cast<int>(average.size()), kGround));
}

}  // namespace
}  // namespace moltrane
