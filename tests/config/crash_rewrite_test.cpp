// A rewrite killed at any moment leaves the old file or the new one, never a mix: a child
// process rewrites a file over and over and is killed at many different points.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "config/ini_file.h"
#include "config_fixture.h"
#include "platform/console.h"

namespace moltrane {
namespace {

using testing::ConfigMachine;

constexpr int kKeys = 300;

// The generation the whole file holds, or empty when any line disagrees or is missing.
std::optional<int> Generation(const std::string& file) {
  MemoryConsole console;
  Reporter reporter(console);
  IniFile ini(reporter);
  if (!ini.Open(file)) return std::nullopt;
  const int generation = ini.ReadInteger("Generation", "General", -1);
  bool whole = generation >= 0 && ini.Lines().size() == kKeys + 4;
  for (int k = 1; k <= kKeys && whole; ++k) {
    whole = ini.ReadInteger("K" + std::to_string(k), "Data", -1) == generation;
  }
  whole = whole && ini.ReadString("End", "Data", "") == "end";
  ini.Close(file, false);
  if (!whole) return std::nullopt;
  return generation;
}

bool RewriteOnce(IniFile& ini, const std::string& file, int generation) {
  if (!ini.Open(file)) return false;
  ini.WriteInteger("Generation", "General", generation);
  for (int k = 1; k <= kKeys; ++k) ini.WriteInteger("K" + std::to_string(k), "Data", generation);
  ini.WriteString("End", "Data", "end");
  // Every other rewrite also renews the backup, as a load does.
  return ini.Close(file, generation % 2 == 0);
}

// Runs in the child until it is killed; owns nothing that needs cleaning up.
[[noreturn]] void RewriteForever(const std::string& file) {
  MemoryConsole console;
  Reporter reporter(console);
  IniFile ini(reporter);
  for (int generation = 1;; ++generation) {
    if (!RewriteOnce(ini, file, generation)) _exit(4);
  }
}

TEST(CrashSafety, AKilledRewriteLeavesTheOldOrTheNewFile) {
  ConfigMachine m;
  const std::string file = m.dir.File("KILL.INI");
  {
    std::string text = "[General]\r\nGeneration=0\r\n[Data]\r\n";
    for (int k = 1; k <= kKeys; ++k) text += "K" + std::to_string(k) + "=0\r\n";
    text += "End=end\r\n";
    m.dir.Write("KILL.INI", text);
  }
  ASSERT_EQ(Generation(file), 0);
  // Kill points are spread over about three rewrites, however fast this build rewrites.
  MemoryConsole console;
  Reporter reporter(console);
  IniFile timed(reporter);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(RewriteOnce(timed, file, 0));
  const auto one_us = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  const long spread_us = 3 * one_us + 1000;
  int last = 0;
  int advanced = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RewriteForever(file);
    // Kill points spread over several rewrites, different each round.
    usleep(static_cast<useconds_t>(200 + (round * 7919L) % spread_us));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own: " << status;
    const std::optional<int> now = Generation(file);
    ASSERT_TRUE(now.has_value()) << "round " << round << ": the file is not whole";
    if (*now != last) ++advanced;
    last = *now;
    const std::string backup = m.dir.File("KILL.OLD");
    if (std::filesystem::exists(backup)) {
      EXPECT_TRUE(Generation(backup).has_value()) << "round " << round << ": backup not whole";
    }
  }
  EXPECT_GT(advanced, 0) << "the child never finished a rewrite: the test showed nothing";
}

}  // namespace
}  // namespace moltrane
