// Rewriting a file that the operator owns: through symbolic links to the file they lead to,
// keeping the link, the mode and the owner, with the backup holding the content replaced.
#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace moltrane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Each instance has its own temporary folder, so one case cannot leave files that change another's
// count. The links go into work and the real file is in store, which lets a test tell a write
// through the link from a write beside it.
struct Linked {
  TempDir dir;
  Linked() {
    fs::create_directory(dir.Path() / "work");
    fs::create_directory(dir.Path() / "store");
    dir.Write("store/real.ini", "old\r\n");
  }
  std::string Path(const std::string& name) const { return dir.File(name); }
  bool IsLink(const std::string& name) const { return fs::is_symlink(dir.Path() / name); }
  std::string LinkText(const std::string& name) const { return fs::read_symlink(dir.Path() / name).string(); }
  // Counts directory entries, links included, without going into subfolders. A folder holding one
  // link gives 1, and a leftover temporary file would make it 2.
  std::size_t FilesIn(const std::string& folder) const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path() / folder)) ++n;
    return n;
  }
};

TEST(ReplaceFileContent, ALinkIsWrittenThroughAndStaysALink) {
  struct Case {
    const char* what;
    void (*make)(const Linked&);
  };
  const Case cases[] = {
      {"relative link", [](const Linked& l) { fs::create_symlink("../store/real.ini", l.Path("work/MILL.INI")); }},
      {"absolute link", [](const Linked& l) { fs::create_symlink(l.Path("store/real.ini"), l.Path("work/MILL.INI")); }},
      {"chain of links",
       [](const Linked& l) {
         // A relative target is resolved from the folder of the link that holds it, so middle.ini
         // leads to store/real.ini, and MILL.INI reaches it in two steps.
         fs::create_symlink("real.ini", l.Path("store/middle.ini"));
         fs::create_symlink(l.Path("store/middle.ini"), l.Path("work/MILL.INI"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Linked l;
    c.make(l);
    // The text is taken before the rewrite, because a link remade with another spelling of its
    // target, absolute instead of relative for example, would still be a link with the right
    // content behind it.
    const std::string link_text = l.LinkText("work/MILL.INI");
    std::string error;
    ASSERT_TRUE(ReplaceFileContent(l.Path("work/MILL.INI"), "new\r\n", error)) << error;
    EXPECT_TRUE(l.IsLink("work/MILL.INI"));
    EXPECT_EQ(l.LinkText("work/MILL.INI"), link_text);
    EXPECT_EQ(l.dir.Read("store/real.ini"), "new\r\n");
    EXPECT_EQ(l.FilesIn("work"), 1u) << "no temporary file left beside the link";
    EXPECT_FALSE(fs::exists(l.Path("store/real.ini.tmp")));
  }
}

TEST(ReplaceFileContent, ALinkToAFileNotYetThereCreatesItAndALoopIsRefused) {
  Linked l;
  // The link dangles: store/new.ini does not exist yet. The file has to appear in store, where the
  // link points, and the link has to survive.
  fs::create_symlink("../store/new.ini", l.Path("work/NEW.INI"));
  std::string error;
  ASSERT_TRUE(ReplaceFileContent(l.Path("work/NEW.INI"), "made\r\n", error)) << error;
  EXPECT_TRUE(l.IsLink("work/NEW.INI"));
  EXPECT_EQ(l.dir.Read("store/new.ini"), "made\r\n");

  // The two links name each other, so following them never reaches a file. The expected words are
  // the system's text for ELOOP.
  fs::create_symlink("B.INI", l.Path("work/A.INI"));
  fs::create_symlink("A.INI", l.Path("work/B.INI"));
  EXPECT_FALSE(ReplaceFileContent(l.Path("work/A.INI"), "x", error));
  EXPECT_NE(error.find("Too many levels of symbolic links"), std::string::npos) << error;
  EXPECT_TRUE(l.IsLink("work/A.INI"));
}

TEST(ReplaceFileContent, TheFileKeepsItsModeAndOwner) {
  Linked l;
  const std::string real = l.Path("store/real.ini");
  // The mode is set explicitly because the umask shapes that of a new file. With the common umask
  // 022, a replacement created afresh would lose the group write bit and end as 0644.
  ASSERT_EQ(::chmod(real.c_str(), 0664), 0);
  const bool root = ::geteuid() == 0;
  // Only root can give a file to another user; anyone else's file keeps its own owner.
  if (root) {
    ASSERT_EQ(::chown(real.c_str(), 1234, 2345), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat(real.c_str(), &before), 0);
  std::string error;
  ASSERT_TRUE(ReplaceFileContent(real, "new\r\n", error)) << error;
  EXPECT_EQ(l.dir.Read("store/real.ini"), "new\r\n");
  struct stat after {};
  ASSERT_EQ(::stat(real.c_str(), &after), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permission, set-id
  // and sticky bits.
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  // Without root, the owner comparisons above hold even for a newly created file, which would
  // belong to the same user. As root, a replacement left with the creator's owner would show 0
  // here.
  if (root) {
    EXPECT_EQ(after.st_uid, 1234u);
  }
}

TEST(MakeBackupCopy, TheBackupHoldsTheReplacedContentAndFollowsItsOwnLink) {
  {
    // The backup beside the link, as a file of its own.
    Linked l;
    fs::create_symlink("../store/real.ini", l.Path("work/MILL.INI"));
    std::string error;
    // The copy must come before the replacement, since afterwards the old content can no longer be
    // read through the link.
    ASSERT_TRUE(MakeBackupCopy(l.Path("work/MILL.INI"), l.Path("work/MILL.OLD"), error)) << error;
    ASSERT_TRUE(ReplaceFileContent(l.Path("work/MILL.INI"), "new\r\n", error)) << error;
    EXPECT_FALSE(l.IsLink("work/MILL.OLD"));
    EXPECT_EQ(l.dir.Read("work/MILL.OLD"), "old\r\n");
    EXPECT_EQ(l.dir.Read("store/real.ini"), "new\r\n");
  }
  {
    // A backup name that is a link itself is written through as well.
    Linked l;
    fs::create_symlink("../store/real.ini", l.Path("work/MILL.INI"));
    l.dir.Write("store/real.old", "older\r\n");
    fs::create_symlink("../store/real.old", l.Path("work/MILL.OLD"));
    std::string error;
    ASSERT_TRUE(MakeBackupCopy(l.Path("work/MILL.INI"), l.Path("work/MILL.OLD"), error)) << error;
    ASSERT_TRUE(ReplaceFileContent(l.Path("work/MILL.INI"), "new\r\n", error)) << error;
    EXPECT_TRUE(l.IsLink("work/MILL.OLD"));
    EXPECT_EQ(l.dir.Read("store/real.old"), "old\r\n");
  }
  {
    // A backup name that leads to the file itself would delete it.
    Linked l;
    fs::create_symlink("../store/real.ini", l.Path("work/MILL.OLD"));
    std::string error;
    // The two names differ as text but lead to one file, so comparing the paths as written would
    // not notice it.
    EXPECT_FALSE(MakeBackupCopy(l.Path("store/real.ini"), l.Path("work/MILL.OLD"), error));
    EXPECT_NE(error.find("is the same file"), std::string::npos) << error;
    EXPECT_EQ(l.dir.Read("store/real.ini"), "old\r\n");
  }
}

}  // namespace
}  // namespace moltrane
