// Reading a program forward: line ends, long lines, and standard input read once.
#include "run/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/temp_dir.h"

namespace moltrane {
namespace {

TEST(LineReader, ReadsCrLfAndLfLinesAndALastLineWithoutEnd) {
  testing::TempDir dir;
  dir.Write("p.cnc", "G0 X1\r\nG1\n\nM2");
  LineReader reader(dir.File("p.cnc"));
  ASSERT_TRUE(reader.Rewind());
  std::string line;
  std::vector<std::string> lines;
  while (reader.ReadLine(line) == ReadStatus::Line) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"G0 X1", "G1", "", "M2"}));
  EXPECT_EQ(reader.ReadLine(line), ReadStatus::End);
  ASSERT_TRUE(reader.Rewind());
  ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
  EXPECT_EQ(line, "G0 X1");
}

TEST(LineReader, KeepsA255CharacterPrefixOfAnyLineAndPassesNulBytes) {
  testing::TempDir dir;
  std::string text(100000, 'Y');
  text += "\nG1 X1";
  text += '\0';
  text += "Y2\r\nM2\n";
  dir.Write("p.cnc", text);
  LineReader reader(dir.File("p.cnc"));
  ASSERT_TRUE(reader.Rewind());
  std::string line;
  ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
  EXPECT_EQ(line, std::string(255, 'Y'));
  ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
  EXPECT_EQ(line, std::string("G1 X1") + '\0' + "Y2");
  ASSERT_EQ(reader.ReadLine(line), ReadStatus::Line);
  EXPECT_EQ(line, "M2");
  EXPECT_EQ(reader.ReadLine(line), ReadStatus::End);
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
