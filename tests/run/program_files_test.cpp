// Whole programs from files: a folder of bad programs, each naming in its first comment the
// line both headless runs must print (a verification stops where the run stops), and the demo
// program's move list against a checked-in copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "headless_rig.h"

namespace moltrane {
namespace {

using testing::HeadlessRig;

TEST(ProgramFiles, EachBadProgramStopsWithTheLineItsFirstCommentNames) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testing::SourcePath("tests/run/bad"))) {
    const std::string text = testing::ReadFile(entry.path().string());
    const std::string head = "(expect: ";
    ASSERT_EQ(text.rfind(head, 0), 0u) << entry.path();
    const std::string expected = text.substr(head.size(), text.find(")\n") - head.size());
    for (const HeadlessMode mode : {HeadlessMode::Verify, HeadlessMode::Simulate}) {
      HeadlessRig rig;
      const int status = rig.RunFile(mode, entry.path().string());
      const std::string out = rig.out.Text();
      const char* name = mode == HeadlessMode::Verify ? " -VERIFY" : " -SIMULATE";
      EXPECT_EQ(out.substr(0, out.find('\n')), expected) << entry.path().filename() << name;
      const bool end_of_file = expected.find("End-of-file") != std::string::npos;
      EXPECT_EQ(status, end_of_file ? kHeadlessReachedEnd : kHeadlessStopped) << entry.path().filename() << name;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(ProgramFiles, TheDemoProgramMovesAsItsCheckedInMoveList) {
  HeadlessRig rig;
  ASSERT_EQ(rig.RunFile(HeadlessMode::Simulate, testing::SourcePath("examples/demo.cnc"), "moves.csv"),
            kHeadlessReachedEnd);
  const std::string golden = testing::SourcePath("tests/run/golden/demo-moves.csv");
  if (std::getenv("MOLTRANE_UPDATE_GOLDEN") != nullptr) {  // after a deliberate change, then review
    std::ofstream(golden, std::ios::binary) << rig.dir.Read("moves.csv");
  }
  EXPECT_EQ(rig.dir.Read("moves.csv"), testing::ReadFile(golden));
  EXPECT_EQ(rig.out.Text(),
            "20: 8 M02 Stop\n"
            "Position: X=0.000000 Y=0.000000 Z=0.500000\n"
            "Machine: X=0.000000 Y=0.000000 Z=0.500000 violations=0\n");
}

}  // namespace
}  // namespace moltrane
