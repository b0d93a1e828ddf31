// G28 on each example's simulated machine: every axis with a home line finds its switch (in
// either direction), backs off it, and takes its home position; the simulated table stands one
// step off the switch.
#include <gtest/gtest.h>

#include <sstream>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::RunProgram;
using testing::SourcePath;
using testing::TempDir;

struct HomeCase {
  const char* example;
  const char* position;  // the homed machine position
  const char* machine;   // where the simulated table stands
};

std::string LineStarting(const std::string& text, const std::string& head) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(head, 0) == 0) return line;
  }
  return "";
}

class ExampleHome : public ::testing::TestWithParam<HomeCase> {};

TEST_P(ExampleHome, G28HomesEveryAxisWithAHomeLine) {
  const HomeCase& c = GetParam();
  TempDir dir;
  dir.Write("C.INI", TempDir().Read(SourcePath(std::string("examples/") + c.example)));
  dir.Write("home.cnc", "G28\r\nM30\r\n");
  const auto run = RunProgram(dir.Path().string(), {"C.INI", "-SIMULATE", "home.cnc"});
  EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_EQ(LineStarting(run.output, "Position:"), c.position) << run.output;
  EXPECT_EQ(LineStarting(run.output, "Machine:"), c.machine) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleHome,
    ::testing::Values(
        HomeCase{"MILL3IN.INI", "Position: X=-0.300000 Y=-0.300000 Z=0.600000",
                 "Machine: X=-0.299900 Y=-0.299900 Z=0.599900 violations=0"},
        HomeCase{"LATHE2MM.INI", "Position: X=18.000000 Z=8.000000", "Machine: X=17.999000 Z=7.999000 violations=0"},
        // The rotary axis takes its zero at the switch.
        HomeCase{"MILL4MM.INI", "Position: X=-5.000000 Y=-5.000000 Z=8.000000 A=0.000000",
                 "Machine: X=-4.999000 Y=-4.999000 Z=7.999000 A=-4.990000 violations=0"}),
    [](const ::testing::TestParamInfo<HomeCase>& info) {
      const std::string name = info.param.example;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace moltrane
