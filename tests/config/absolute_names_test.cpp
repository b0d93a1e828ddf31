/*
 * Sets relative and absolute names while standing in one directory, has MakeHeldNamesAbsolute fix
 * them there, then checks from a second directory that they still lead to the first.
 */
#include "config/absolute_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace moltrane::testing {
namespace {

TEST(AbsoluteNames, HeldNamesKeepNamingTheirFilesAfterTheDirectoryChanges) {
  TempDir home;
  TempDir elsewhere;
  MachineConfig config;
  {
    ScopedCurrentDir in(home.Path());
    config.ConfigFileName = "C.INI";
    config.ToolFilePath = "./tools/../moltrane.tls";
    config.Working.ToolFilePath = home.File("work.tls");  // absolute already
    MakeHeldNamesAbsolute(config);
  }
  ScopedCurrentDir in(elsewhere.Path());
  const std::filesystem::path root = std::filesystem::canonical(home.Path());
  EXPECT_EQ(std::filesystem::path(config.ConfigFileName), std::filesystem::absolute(home.Path()) / "C.INI");
  // weakly_canonical resolves the dots and needs no existing file, so ./tools/../moltrane.tls
  // compares equal to moltrane.tls in the home directory.
  EXPECT_EQ(std::filesystem::weakly_canonical(config.ToolFilePath), root / "moltrane.tls");
  EXPECT_EQ(config.Working.ToolFilePath, home.File("work.tls"));
  EXPECT_EQ(AbsoluteName(""), "");
}

}  // namespace
}  // namespace moltrane::testing
