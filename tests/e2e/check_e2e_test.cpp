#include <gtest/gtest.h>

#include <sstream>

#include "e2e/program_runner.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::RunProgram;
using testing::SourcePath;
using testing::TempDir;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Copy(const TempDir& dir, const std::string& example, const std::string& name) {
  dir.Write(name, TempDir().Read(SourcePath("examples/" + example)));
  return dir.Read(name);
}

TEST(CheckE2E, EachExampleLoadsRestoresAndSavesItsPosition) {
  for (const char* example : {"MILL3IN.INI", "LATHE2MM.INI", "MILL4MM.INI"}) {
    SCOPED_TRACE(example);
    TempDir dir;
    const std::string original = Copy(dir, example, "COPY.INI");
    ASSERT_FALSE(original.empty());
    auto run = RunProgram(dir.Path().string(), {"copy.ini", "-CHECK", "-DEBUG"});
    // The name keeps its case; this folder has COPY.INI only.
    EXPECT_EQ(run.exit_status, 2);
    run = RunProgram(dir.Path().string(), {"COPY.INI", "-check", "-debug"});
    EXPECT_EQ(run.exit_status, 0) << run.output;
    EXPECT_NE(run.output.find("Ports initialized.  OK to power-up drives..."), std::string::npos);
    EXPECT_NE(run.output.find("Saving machine position to COPY.INI"), std::string::npos);
    EXPECT_EQ(run.output.find("<Press a key>"), std::string::npos);
    EXPECT_NE(run.output.find("Exited Moltrane normally: "), std::string::npos);
    const std::string first_output = run.output;
    // The load kept the previous file as the backup; the exit added the position sections.
    EXPECT_EQ(dir.Read("COPY.OLD"), original);
    const std::string saved = dir.Read("COPY.INI");
    EXPECT_NE(saved.find("\r\n[POSITION]\r\n1=0.000000000000\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n[LASTBACKLASH]\r\n1=0\r\n"), std::string::npos);
    // Normal form is a fixed point: a second check leaves the file as the first left it.
    run = RunProgram(dir.Path().string(), {"COPY.INI", "-CHECK"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(dir.Read("COPY.INI"), saved);
    EXPECT_EQ(dir.Read("COPY.OLD"), saved);

    // The trace holds the report: the first rule line, then every console line (a console line
    // that ReportText left open reaches the trace joined with the line that finished it).
    const auto trace = Lines(dir.Read("DEBUG.TXT"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace[0], std::string(53, '='));
    std::string joined;
    for (const std::string& line : trace) joined += line + "\n";
    for (const std::string& line : Lines(first_output)) {
      if (line.empty() || line == "Moltrane 4.01   Build: 050312") continue;
      EXPECT_NE(joined.find(line), std::string::npos) << line;
    }
  }
}

TEST(CheckE2E, AConfigurationThatDoesNotLoadIsLeftAlone) {
  TempDir dir;
  std::string text = Copy(dir, "MILL3IN.INI", "BAD.INI");
  const auto at = text.find("NumberOfAxes=");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, text.find('\r', at) - at, "NumberOfAxes=9");
  dir.Write("BAD.INI", text);
  auto run = RunProgram(dir.Path().string(), {"BAD.INI", "-CHECK"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.output.find("ERROR! Number of Axes in BAD.INI is bad"), std::string::npos);
  EXPECT_EQ(run.output.find("Ports initialized."), std::string::npos);
  EXPECT_EQ(dir.Read("BAD.INI"), text);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "BAD.OLD"));
}

TEST(CheckE2E, QuickStartRunsTheReportAndExits) {
  TempDir dir;
  Copy(dir, "MILL3IN.INI", "MILL.INI");
  auto run = RunProgram(dir.Path().string(), {"MILL.INI", "-QUICK", "-NOPOS"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.output.find("Ports initialized.  OK to power-up drives..."), std::string::npos);
  EXPECT_NE(run.output.find("Mean 8254 timer latency: "), std::string::npos);
  EXPECT_NE(run.output.find("Exited Moltrane normally: "), std::string::npos);
}

}  // namespace
}  // namespace moltrane
