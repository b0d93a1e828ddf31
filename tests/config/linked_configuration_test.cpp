// A configuration file that is a symbolic link: the load's rewrite goes to the file the link
// leads to and the link stays; the backup beside the link holds the file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "config/configuration_file.h"
#include "config_fixture.h"

namespace moltrane {
namespace {

namespace fs = std::filesystem;
using testing::ConfigMachine;

TEST(LinkedConfiguration, TheLoadRewritesTheLinkedFileAndKeepsTheLink) {
  ConfigMachine m;
  fs::create_directory(m.dir.Path() / "store");
  const std::string original = "[General]\nNumberOfAxes=1\n\n\n[AXIS1]\nDesignator=X\n";
  m.dir.Write("store/mill-a.ini", original);
  const std::string real = m.dir.File("store/mill-a.ini");
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  fs::create_symlink("store/mill-a.ini", m.dir.Path() / "MILL.INI");

  ASSERT_EQ(LoadConfiguration(m.dir.File("MILL.INI"), m.parts), ResultCode::Ok) << m.problem.Text();
  EXPECT_TRUE(fs::is_symlink(m.dir.Path() / "MILL.INI"));
  EXPECT_EQ(fs::read_symlink(m.dir.Path() / "MILL.INI"), "store/mill-a.ini");
  const std::string rewritten = m.dir.Read("store/mill-a.ini");
  EXPECT_EQ(rewritten, testing::CrLf({"", "[General]", "NumberOfAxes=1", "", "[AXIS1]", "Designator=X", "",
                                      "[VARS]", ""}));
  EXPECT_EQ(m.dir.Read("MILL.OLD"), original);
  EXPECT_FALSE(fs::is_symlink(m.dir.Path() / "MILL.OLD"));
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_FALSE(fs::exists(m.dir.Path() / "store/mill-a.ini.tmp"));
  EXPECT_FALSE(fs::exists(m.dir.Path() / "MILL.INI.tmp"));
}

}  // namespace
}  // namespace moltrane
