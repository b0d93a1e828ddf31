/*
 * Exercises appending to a text file, composing a job log line, and the reporter's trace file and
 * console. The append and trace tests work on real files in a temporary directory and compare the
 * whole content, so the CR LF endings and the text already there are checked too. A failed append
 * is judged by both its ResultCode and its problem text, where a bar separates the message from
 * the path.
 */
#include "report/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "report/job_log.h"
#include "report/reporter.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::TempDir;

TEST(AppendLineToFile, CreatesAppendsAndNeverTruncates) {
  TempDir dir;
  ProblemText problem;
  // Set beforehand so that the last check can show a successful append leaves an earlier problem
  // text alone.
  problem.Set("untouched");
  const std::string file = dir.File("joblog.txt");
  EXPECT_EQ(AppendLineToFile(file, "first", problem), ResultCode::Ok);
  EXPECT_EQ(AppendLineToFile(file, "second", problem), ResultCode::Ok);
  EXPECT_EQ(dir.Read("joblog.txt"), "first\r\nsecond\r\n");
  EXPECT_EQ(problem.Text(), "untouched");
}

TEST(AppendLineToFile, ReportsAFileItCannotOpen) {
  if (geteuid() == 0) GTEST_SKIP() << "root opens read-only files for writing";
  TempDir dir;
  dir.Write("locked.txt", "keep\r\n");
  const std::string file = dir.File("locked.txt");
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  ProblemText problem;
  EXPECT_EQ(AppendLineToFile(file, "more", problem), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "Unable to access this file:|" + file);
  EXPECT_EQ(dir.Read("locked.txt"), "keep\r\n");
}

TEST(AppendLineToFile, ReportsAFolderThatDoesNotExist) {
  TempDir dir;
  ProblemText problem;
  const std::string file = dir.File("no/such/folder.txt");
  EXPECT_EQ(AppendLineToFile(file, "x", problem), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "Unable to access this file:|" + file);
}

TEST(AppendLineToFile, ReportsAWriteThatFails) {
  // /dev/full opens for appending and refuses every write.
  ProblemText problem;
  EXPECT_EQ(AppendLineToFile("/dev/full", "x", problem), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "Unable to write to this file:|/dev/full");
}

TEST(JobLogLine, FromDiskAndFromTheEditWindow) {
  const DateTime ended{2005, 3, 12, 14, 5, 9, 33};
  // The flag decides the space before the seconds: true gives ": 83.27", false gives ":83.27". The
  // drive "C:" is dropped from the path.
  EXPECT_EQ(JobLogLine("C:\\PARTS\\BRACKET.CNC", true, 83.27, ended),
            "\\PARTS\\BRACKET.CNC: 83.27:03/12/2005:14:05:09.33");
  EXPECT_EQ(JobLogLine("\\PARTS\\BRACKET.CNC", false, 83.27, ended),
            "\\PARTS\\BRACKET.CNC:83.27:03/12/2005:14:05:09.33");
  EXPECT_EQ(JobLogLine("/home/op/bracket.cnc", true, 0.001, ended),
            "/home/op/bracket.cnc: 0.00:03/12/2005:14:05:09.33");
}

TEST(Reporter, TracesWholeLinesAndMirrorsTheConsoleUntilTheInterfaceIsUp) {
  TempDir dir;
  MemoryConsole console;
  Reporter reporter(console);
  reporter.trace_path = dir.File("DEBUG.TXT");
  // The path is already set, yet this line must not reach the file while trace_enabled is false.
  reporter.Trace("lost: tracing is off");
  reporter.trace_enabled = true;
  // ReportText leaves its line open and ReportLine completes it, so console and trace each hold
  // one joined line.
  reporter.ReportText("Reading tool offsets from: a.tl...");
  reporter.ReportLine("done.");
  reporter.Trace("trace only");
  reporter.ui_active = true;
  reporter.ReportLine("behind the desktop");
  ASSERT_EQ(console.Lines().size(), 1u);
  EXPECT_EQ(console.Lines()[0].text, "Reading tool offsets from: a.tl...done.");
  EXPECT_EQ(dir.Read("DEBUG.TXT"),
            "Reading tool offsets from: a.tl...done.\r\ntrace only\r\nbehind the desktop\r\n");
}

}  // namespace
}  // namespace moltrane
