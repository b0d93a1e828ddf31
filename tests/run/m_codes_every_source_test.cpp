// Every M code reaches its handler whatever the block's source: typed in MDI, from a program
// held in memory, from a file on disk. Each leaves the simulated machine's outputs the same.
#include <gtest/gtest.h>

#include <string>

#include "disk_program_fixture.h"

namespace moltrane {
namespace {

using testing::DiskProgramRig;

// Each row's line runs alone in MDI and then as the first line of a two-line program ending in
// M30, so it has to be valid in both. A row without a third value skips the history check.
struct MCase {
  const char* line;
  ResultCode mdi;   // the block's result in MDI
  int switched = 0;  // an output line the code must have switched active on its way (0: none)
};

class MCodeSources : public ::testing::TestWithParam<MCase> {};

TEST_P(MCodeSources, TheSameOutputsFromEverySource) {
  const std::string line = GetParam().line;
  DiskProgramRig mdi("MILL3IN.INI", testing::FullIoSections());
  EXPECT_EQ(mdi.RunMdi(line), GetParam().mdi) << mdi.machine.problem.Text();
  // This end state is the yardstick for both program runs, although they go on through M30. An
  // output switched on and off again leaves no trace in it, which is why the history is examined
  // below.
  const std::string after = mdi.Outputs();

  DiskProgramRig disk("MILL3IN.INI", testing::FullIoSections());
  disk.RunProgram({line, "M30"});
  DiskProgramRig memory("MILL3IN.INI", testing::FullIoSections());
  memory.RunInMemory({line, "M30"});
  for (DiskProgramRig* rig : {&disk, &memory}) {
    EXPECT_TRUE(rig->run->ReachedEnd()) << line;
    ASSERT_FALSE(rig->results.empty());
    // A warning must not end the program: M19 gives Warning in MDI, yet its programs still have to
    // finish with M30End.
    EXPECT_EQ(rig->results.back().code, ResultCode::M30End) << line << ": " << rig->results.front().text;
    EXPECT_EQ(rig->Outputs(), after) << line;
  }
  if (GetParam().switched != 0) {
    for (DiskProgramRig* rig : {&mdi, &disk, &memory}) {
      // Only the first recorded change has to be to active, so M03 M05 may switch the spindle line
      // off again afterwards.
      const auto changes = rig->history.Of(GetParam().switched);
      ASSERT_FALSE(changes.empty()) << line;
      EXPECT_TRUE(changes.front().active) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryMachineCode, MCodeSources,
    ::testing::Values(MCase{"M00", ResultCode::Ok}, MCase{"M01", ResultCode::Ok},
                      MCase{"M03", ResultCode::Ok, io::kSpindleOn}, MCase{"M04", ResultCode::Ok, io::kSpindleOn},
                      MCase{"M03 M05", ResultCode::Ok, io::kSpindleOn},
                      MCase{"M06 T1", ResultCode::Ok, io::kTurretIndex}, MCase{"M07", ResultCode::Ok, io::kCoolantA},
                      MCase{"M08", ResultCode::Ok, io::kCoolantB}, MCase{"M07 M08 M09", ResultCode::Ok, io::kCoolantA},
                      MCase{"M10 Q5", ResultCode::Ok, io::kClampMotorOn},
                      MCase{"M11 Q3", ResultCode::Ok, io::kClampMotorOn}, MCase{"M13", ResultCode::Ok, io::kCoolantA},
                      MCase{"M14", ResultCode::Ok, io::kCoolantA}, MCase{"M18", ResultCode::Ok},
                      MCase{"M18 M17", ResultCode::Ok}, MCase{"M19", ResultCode::Warning},
                      MCase{"M21", ResultCode::Ok, io::kColletOpen}, MCase{"M22", ResultCode::Ok, io::kColletClose},
                      MCase{"M48", ResultCode::Ok}, MCase{"M49", ResultCode::Ok},
                      MCase{"M71", ResultCode::Ok, io::kPlcOut}, MCase{"M71 M70", ResultCode::Ok, io::kPlcOut},
                      MCase{"M40", ResultCode::Ok}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must be unique, so "M10 Q5"
      // becomes M10Q5. Two rows differing only in spaces would collide.
      std::string name;
      for (char c : std::string(info.param.line))
        if (std::isalnum(static_cast<unsigned char>(c))) name.push_back(c);
      return name;
    });

// Program flow is the program's: MDI refuses it, both program sources carry it out.
TEST(MCodeSources, FlowCodesRunFromProgramsAndAreRefusedInMdi) {
  DiskProgramRig mdi;
  EXPECT_EQ(mdi.RunMdi("M97 O10"), ResultCode::Problem);
  EXPECT_EQ(mdi.machine.problem.Text(), "M97 (Jump) is not available in MDI.");
  EXPECT_EQ(mdi.RunMdi("M98 O10"), ResultCode::Problem);
  EXPECT_EQ(mdi.RunMdi("M99"), ResultCode::Problem);
  const std::vector<std::string> program = {"M98 O100", "M97 O900", "N100 #1=[#1+1]", "M99", "N900 M30"};
  DiskProgramRig disk;
  disk.RunProgram(program);
  DiskProgramRig memory;
  memory.RunInMemory(program);
  for (DiskProgramRig* rig : {&disk, &memory}) {
    EXPECT_TRUE(rig->run->ReachedEnd());
    EXPECT_EQ(std::stod(rig->Variable(1)), 1);
  }
}

}  // namespace
}  // namespace moltrane
