// The run from disk's seven-line window, its reset and the program-start rule.
#include "run/disk_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
    for (int k = 0; k < DiskSource::kWindowLines; ++k) texts.emplace_back(source.Slot(k).Text());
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
  EXPECT_EQ(source.Current().Text(), "G0 X1");
}

TEST_F(SourceFixture, TheCurrentLineStaysInTheMiddleOfTheWindow) {
  std::string text;
  for (int n = 1; n <= 20; ++n) text += "N" + std::to_string(n) + "\n";
  ASSERT_TRUE(Open(text));
  EXPECT_EQ(source.last, DiskSource::kUnknownLast);
  for (int n = 0; n < 9; ++n) source.Advance();
  EXPECT_EQ(source.CurrentLine(), 10);
  EXPECT_EQ(source.first, 7);
  EXPECT_EQ(source.Slot(3).Text(), "N10");
  EXPECT_EQ(source.Current().Text(), "N10");
  source.GoToLine(3);  // behind: reset and read forward again
  EXPECT_EQ(source.Current().Text(), "N3");
  source.GoToLine(99);
  EXPECT_EQ(source.CurrentLine(), 21);
  EXPECT_EQ(source.last, 21);
}

TEST_F(SourceFixture, LongLinesAreHeldWholeAndShownIn49Characters) {
  const std::string line = "G1 F10 X1 (" + std::string(300, 'c') + ") Y5";
  ASSERT_TRUE(Open(line + "\r\nM2\n"));
  EXPECT_EQ(source.Current().Text(), line);
  EXPECT_EQ(source.Current().Display(), line.substr(0, LineSlot::kDisplayWidth));
  source.Advance();
  EXPECT_EQ(source.Current().Text(), "M2");
}

TEST_F(SourceFixture, TheLegacyMarkerStartsTheProgramAfterItsStartLine) {
  ASSERT_TRUE(Open("  {QORVEX3.0}  \nheader\n {program start}\nG0 X1\nM2\n"));
  EXPECT_EQ(source.CurrentLine(), 4);
  EXPECT_EQ(source.Current().Text(), "G0 X1");
  EXPECT_EQ(reset, SourceReset::Ready);
  ASSERT_TRUE(Open("{qorvex3.0}\nG0 X1\n"));
  EXPECT_EQ(reset, SourceReset::NoProgramStart);
  EXPECT_TRUE(source.AtEnd());
  EXPECT_EQ(problem.Text(), "End-of-file encountered before {program start}.");
}

// Most lines are shown where they lie in the reader's buffer; a fresh read of that buffer must
// not change a line the window still holds. The texts below put a line end at every place
// around a buffer's end, a line across it and lines of the longest kept length.
TEST_F(SourceFixture, TheWindowKeepsItsLinesAcrossEveryReadOfTheBuffer) {
  constexpr std::size_t kBuffer = 65536;
  const std::string nul_line = std::string("G1 X2") + '\0' + "Y3";
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // the file's lines, each written with "\n", the last as given
    bool final_newline;
  };
  // Short lines up to a buffer's end: the line before "M2" ends `at` characters from it.
  const auto up_to_end = [&](std::size_t filler_length, std::size_t at) {
    std::vector<std::string> lines;
    std::size_t used = 0;
    for (int n = 0; used + 2 * (filler_length + 1) + at < kBuffer; ++n) {
      lines.push_back(std::string(filler_length - 1, 'a' + n % 26) + "\r");
      used += filler_length + 1;
    }
    lines.push_back(std::string(kBuffer - used - at - 1, 'z'));
    return lines;
  };
  std::vector<Case> cases;
  for (const std::size_t at : {0u, 1u, 2u, 3u}) {
    Case c{"a line end near the buffer's end", up_to_end(20, at), true};
    for (const char* more : {"G1 X1", "", "N2 Y4", "M2"}) c.lines.emplace_back(more);
    cases.push_back(c);
  }
  {
    Case c{"a line across the buffer's end and lines of the longest length", up_to_end(700, 0), false};
    c.lines.back() += "X" + std::string(600, 'q');
    c.lines.push_back(std::string(LineReader::kMaxLine, 'm'));
    c.lines.push_back(std::string(LineReader::kMaxLine + 1, 'n'));
    c.lines.push_back(nul_line);
    for (int n = 0; n < 200; ++n) c.lines.push_back(std::string(1000, 'k'));
    c.lines.emplace_back("M2");
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    std::string text;
    std::vector<std::string> expected;
    for (std::size_t n = 0; n < c.lines.size(); ++n) {
      text += c.lines[n];
      if (n + 1 < c.lines.size() || c.final_newline) text += "\n";
      std::string line = c.lines[n];
      if (!line.empty() && line.back() == '\r') line.pop_back();
      expected.push_back(line);
    }
    ASSERT_TRUE(Open(text)) << c.name;
    const auto count = static_cast<std::int32_t>(expected.size());
    // Walks the file twice: the second time from a reset after it was read to its end.
    for (int pass = 0; pass < 2; ++pass) {
      for (std::int32_t line = 1; line <= count; ++line) {
        ASSERT_EQ(source.CurrentLine(), line) << c.name;
        const std::string& kept = source.CurrentText();
        ASSERT_EQ(kept, expected[static_cast<std::size_t>(line - 1)]) << c.name << " line " << line;
        ASSERT_EQ(source.CurrentView(), kept) << c.name << " line " << line;
        const std::int32_t top = std::max(1, line - 3);
        ASSERT_EQ(source.first, top) << c.name;
        for (int k = 0; k < DiskSource::kWindowLines; ++k) {
          const std::int32_t shown = top + k;
          const std::string want = shown <= count ? expected[static_cast<std::size_t>(shown - 1)] : "";
          ASSERT_EQ(source.Slot(k).Text(), want) << c.name << " line " << line << " slot " << k;
        }
        source.Advance();
        // The text given out lasts past the next line's read.
        ASSERT_EQ(kept, expected[static_cast<std::size_t>(line - 1)]) << c.name << " line " << line;
      }
      EXPECT_TRUE(source.AtEnd()) << c.name;
      EXPECT_EQ(source.CurrentText(), "") << c.name;
      EXPECT_FALSE(source.read_failed) << c.name;
      source.GoToLine(1);
    }
    // A closed source still shows the window it had.
    const std::string last_shown(source.Slot(0).Text());
    EXPECT_TRUE(source.Close());
    EXPECT_EQ(source.Slot(0).Text(), last_shown) << c.name;
    EXPECT_EQ(source.CurrentText(), expected[0]) << c.name;
  }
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
