// Reading a program forward: line ends, long lines, and standard input read once.
#include "run/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/temp_dir.h"

namespace moltrane {
namespace {

TEST(LineReader, ReadsCrLfAndLfLinesAndALastLineWithoutEnd) {
  testing::TempDir dir;
  // Only the one CR before the LF belongs to the line end.
  dir.Write("p.cnc", "G0 X1\r\nG1\n\n\r\nX\r\r\nM2");
  LineReader reader(dir.File("p.cnc"));
  ASSERT_TRUE(reader.Rewind());
  std::string line;
  std::vector<std::string> lines;
  while (reader.ReadLine(line) == ReadStatus::Line) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"G0 X1", "G1", "", "", "X\r", "M2"}));
  EXPECT_EQ(reader.ReadLine(line), ReadStatus::End);
  ASSERT_TRUE(reader.Rewind());
  ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
  EXPECT_EQ(line, "G0 X1");
}

TEST(LineReader, ReadsLongLinesWholeAndPassesNulBytes) {
  testing::TempDir dir;
  // The second line crosses the end of the first read-ahead block, so it is joined from two.
  const std::string first_line = "(" + std::string(30000, 'c') + ")";
  const std::string long_line = "G1 F10 X1 (" + std::string(60000, 'c') + ") Y5";
  std::string text = first_line + "\n" + long_line + "\r\nG1 X1";
  text += '\0';
  text += "Y2\r\nM2\n";
  dir.Write("p.cnc", text);
  LineReader reader(dir.File("p.cnc"));
  ASSERT_TRUE(reader.Rewind());
  std::string line;
  ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
  EXPECT_EQ(line, first_line);
  ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
  EXPECT_EQ(line, long_line);
  ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
  EXPECT_EQ(line, std::string("G1 X1") + '\0' + "Y2");
  ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
  EXPECT_EQ(line, "M2");
  EXPECT_EQ(reader.ReadLine(line), ReadStatus::End);
}

TEST(LineReader, ALineBeyondTheLimitKeepsOneCharacterMoreSoItStaysTooLong) {
  const std::size_t max = LineReader::kMaxLine;
  struct Case {
    std::string line;
    std::string kept;
  };
  const Case cases[] = {
      {std::string(max, 'a') + "\r", std::string(max, 'a')},
      {std::string(max + 1, 'a'), std::string(max + 1, 'a')},
      // The CR that a cut leaves last is part of the line, not its end.
      {std::string(max, 'a') + "\rb", std::string(max, 'a') + "\r"},
      {std::string(3 * max, 'a') + "\r", std::string(max + 1, 'a')},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    dir.Write("p.cnc", c.line + "\nM2\n");
    LineReader reader(dir.File("p.cnc"));
    ASSERT_TRUE(reader.Rewind());
    std::string line;
    ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
    EXPECT_EQ(line.size(), c.kept.size());
    EXPECT_TRUE(line == c.kept) << c.line.size();
    ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
    EXPECT_EQ(line, "M2");
  }
}

TEST(LineReader, StandardInputIsReadFromItsStartOnlyOnce) {
  testing::TempDir dir;
  dir.Write("in.cnc", "M2\n");
  ASSERT_NE(std::freopen(dir.File("in.cnc").c_str(), "rb", stdin), nullptr);
  LineReader reader("-");
  EXPECT_FALSE(reader.Rewindable());
  ASSERT_TRUE(reader.Rewind());
  std::string line;
  ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
  EXPECT_EQ(line, "M2");
  EXPECT_FALSE(reader.Rewind());
}

}  // namespace
}  // namespace moltrane
