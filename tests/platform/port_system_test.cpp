#include "platform/port_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "support/temp_dir.h"

namespace moltrane {
namespace {

// A program started from Moltrane (the shell, the print command) must not inherit the port.
TEST(LinuxPortSystemCalls, DevicesOpenCloseOnExecAndErrorsComeBackAsErrno) {
  testing::TempDir dir;
  dir.Write("parport", "");
  PortSystemCalls& sys = LinuxPortSystemCalls();
  const int fd = sys.Open(dir.File("parport").c_str());
  ASSERT_GE(fd, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  sys.Close(fd);
  EXPECT_EQ(sys.Open(dir.File("missing").c_str()), -ENOENT);
}

}  // namespace
}  // namespace moltrane
