// The run from disk's seven-line window, its reset and the program-start rule.
#include "run/disk_source.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace moltrane {
namespace {

struct SourceFixture : ::testing::Test {
  // Opens the text and resets it to its program start.
  bool Open(const std::string& text) {
    dir.Write("p.cnc", text);
    if (!source.Open(dir.File("p.cnc"))) return false;
    reset = source.Reset();
    return true;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int k = 0; k < DiskSource::kWindowLines; ++k) texts.push_back(source.Slot(k).text);
    return texts;
  }
  testing::TempDir dir;
  ProblemText problem;
  DiskSource source{problem};
  SourceReset reset = SourceReset::Failed;
};

TEST_F(SourceFixture, AThreeLineFileFillsTheWindowWithTheEndOfFileLine) {
  ASSERT_TRUE(Open("G0 X1\r\nG1 X2 F3\nM2\r\n"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"G0 X1", "G1 X2 F3", "M2", "", "", "", ""}));
  EXPECT_EQ(source.Slot(0).Display(), "G0 X1" + std::string(44, ' '));
  EXPECT_EQ(source.Slot(3).Display(), std::string(15, ' ') + "*** End of File ***" + std::string(15, ' '));
  EXPECT_EQ(source.Slot(4).Display(), std::string(49, ' '));
  EXPECT_EQ(source.last, 4);
  EXPECT_EQ(source.first, 1);
  EXPECT_EQ(source.CurrentLine(), 1);
  EXPECT_EQ(source.Current().text, "G0 X1");
}

TEST_F(SourceFixture, TheCurrentLineStaysInTheMiddleOfTheWindow) {
  std::string text;
  for (int n = 1; n <= 20; ++n) text += "N" + std::to_string(n) + "\n";
  ASSERT_TRUE(Open(text));
  EXPECT_EQ(source.last, DiskSource::kUnknownLast);
  for (int n = 0; n < 9; ++n) source.Advance();
  EXPECT_EQ(source.CurrentLine(), 10);
  EXPECT_EQ(source.first, 7);
  EXPECT_EQ(source.Slot(3).text, "N10");
  EXPECT_EQ(source.Current().text, "N10");
  source.GoToLine(3);  // behind: reset and read forward again
  EXPECT_EQ(source.Current().text, "N3");
  source.GoToLine(99);
  EXPECT_EQ(source.CurrentLine(), 21);
  EXPECT_EQ(source.last, 21);
}

TEST_F(SourceFixture, LongLinesAreHeldWholeAndShownIn49Characters) {
  const std::string line = "G1 F10 X1 (" + std::string(300, 'c') + ") Y5";
  ASSERT_TRUE(Open(line + "\r\nM2\n"));
  EXPECT_EQ(source.Current().text, line);
  EXPECT_EQ(source.Current().Display(), line.substr(0, LineSlot::kDisplayWidth));
  source.Advance();
  EXPECT_EQ(source.Current().text, "M2");
}

TEST_F(SourceFixture, TheLegacyMarkerStartsTheProgramAfterItsStartLine) {
  ASSERT_TRUE(Open("  {QORVEX3.0}  \nheader\n {program start}\nG0 X1\nM2\n"));
  EXPECT_EQ(source.CurrentLine(), 4);
  EXPECT_EQ(source.Current().text, "G0 X1");
  EXPECT_EQ(reset, SourceReset::Ready);
  ASSERT_TRUE(Open("{qorvex3.0}\nG0 X1\n"));
  EXPECT_EQ(reset, SourceReset::NoProgramStart);
  EXPECT_TRUE(source.AtEnd());
  EXPECT_EQ(problem.Text(), "End-of-file encountered before {program start}.");
}

TEST_F(SourceFixture, ANameThatIsNotAReadablePlainFileIsRefused) {
  std::filesystem::create_directory(dir.File("folder.cnc"));
  // /proc/self/mem is a plain file whose first read fails, whoever runs the test.
  for (const std::string& name : {dir.File("missing.cnc"), dir.File("folder.cnc"), std::string("/dev/null"),
                                  std::string("/dev/zero"), std::string("/proc/self/mem")}) {
    EXPECT_FALSE(source.Open(name)) << name;
    EXPECT_FALSE(source.open) << name;
  }
  EXPECT_TRUE(problem.Text().empty());
}

}  // namespace
}  // namespace moltrane
