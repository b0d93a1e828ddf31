// The console speaker: the requests it makes of the terminal, and its fall-backs.
#include "platform/speaker_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/kd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace moltrane {
namespace {

// A terminal that answers the console tone request with `tone_result` (0 on a console).
class FakeTerminal final : public SpeakerSystemCalls {
 public:
  struct Request {
    unsigned long request;
    unsigned long arg;
    bool operator==(const Request&) const = default;
  };
  int Open(const char* path) override {
    opened = path;
    return open_result;
  }
  void Close(int fd) override { closed.push_back(fd); }
  int Ioctl(int fd, unsigned long request, unsigned long arg) override {
    EXPECT_EQ(fd, kFd);
    requests.push_back({request, arg});
    return requests.size() > 1 && later_tone_result != 0 ? later_tone_result : tone_result;
  }
  long Write(int fd, const void* data, std::size_t size) override {
    EXPECT_EQ(fd, kFd);
    written.append(static_cast<const char*>(data), size);
    return static_cast<long>(size);
  }

  static constexpr int kFd = 7;
  int open_result = kFd;
  int tone_result = 0;
  int later_tone_result = 0;  // from the second request on, when not 0
  std::string opened;
  std::vector<Request> requests;
  std::string written;
  std::vector<int> closed;
};

TEST(ConsoleSpeaker, OnAConsoleTheToneIsStartedWithItsLengthAndSilencedByTheCaller) {
  FakeTerminal terminal;
  {
    ConsoleSpeaker speaker(terminal);
    EXPECT_EQ(terminal.opened, "/dev/tty");
    EXPECT_EQ(speaker.InUse(), ConsoleSpeaker::Method::ConsoleTone);
    EXPECT_STREQ(speaker.MethodText(), "console tone");
    speaker.Start(1000, 350);
    speaker.Silence();
    EXPECT_TRUE(terminal.written.empty());
  }
  const std::vector<FakeTerminal::Request> wanted{
      {KDMKTONE, 0},                     // the probe: silence
      {KDMKTONE, (350ul << 16) | 1193},  // 1 193 180 / 1000 Hz
      {KDMKTONE, 0},                     // the caller's silence
      {KDMKTONE, 0},                     // and once more on the way out
  };
  EXPECT_EQ(terminal.requests, wanted);
  EXPECT_EQ(terminal.closed, std::vector<int>{FakeTerminal::kFd});
}

TEST(ConsoleSpeaker, WithoutTheConsoleToneItRingsTheBellOncePerTone) {
  struct Case {
    const char* name;
    int refusal;
  };
  for (const Case c : {Case{"a pseudo terminal", -ENOTTY}, Case{"not the console's owner", -EPERM},
                       Case{"a serial line", -EINVAL}}) {
    FakeTerminal terminal;
    terminal.tone_result = c.refusal;
    ConsoleSpeaker speaker(terminal);
    EXPECT_EQ(speaker.InUse(), ConsoleSpeaker::Method::TerminalBell) << c.name;
    EXPECT_STREQ(speaker.MethodText(), "terminal bell");
    speaker.Start(1000, 100);
    speaker.Start(1500, 100);
    speaker.Silence();
    EXPECT_EQ(terminal.written, "\a\a") << c.name;
    EXPECT_EQ(terminal.requests.size(), 1u) << c.name;  // the probe only
  }
}

// While the full-screen interface owns the terminal, the bell goes out through it.
TEST(ConsoleSpeaker, TheBellRingsThroughTheFullScreenTerminalWhenGiven) {
  struct CountingBell final : TerminalBell {
    void Ring() override { ++rings; }
    int rings = 0;
  } bell;
  FakeTerminal terminal;
  terminal.tone_result = -ENOTTY;
  ConsoleSpeaker speaker(terminal);
  speaker.RingThrough(&bell);
  speaker.Start(1000, 100);
  EXPECT_EQ(bell.rings, 1);
  EXPECT_EQ(terminal.written, "");
  speaker.RingThrough(nullptr);
  speaker.Start(1000, 100);
  EXPECT_EQ(terminal.written, "\a");
}

TEST(ConsoleSpeaker, AConsoleTakenAwayFallsBackToTheBell) {
  FakeTerminal terminal;
  terminal.later_tone_result = -EIO;
  ConsoleSpeaker speaker(terminal);
  speaker.Start(2000, 350);
  speaker.Start(2000, 350);
  EXPECT_EQ(speaker.InUse(), ConsoleSpeaker::Method::TerminalBell);
  EXPECT_EQ(terminal.written, "\a\a");
  EXPECT_EQ(terminal.requests.size(), 2u);
}

TEST(ConsoleSpeaker, WithoutATerminalItStaysSilent) {
  FakeTerminal terminal;
  terminal.open_result = -ENXIO;
  {
    ConsoleSpeaker speaker(terminal, "/dev/none");
    EXPECT_EQ(terminal.opened, "/dev/none");
    EXPECT_EQ(speaker.InUse(), ConsoleSpeaker::Method::None);
    speaker.Start(1000, 350);
    speaker.Silence();
  }
  EXPECT_TRUE(terminal.requests.empty());
  EXPECT_TRUE(terminal.written.empty());
  EXPECT_TRUE(terminal.closed.empty());
}

TEST(ConsoleSpeaker, NoToneOrNoLengthIsSilence) {
  FakeTerminal terminal;
  ConsoleSpeaker speaker(terminal);
  speaker.Start(0, 350);
  speaker.Start(1000, 0);
  speaker.Start(-5, -5);
  // A zero length would sound until stopped: each is a silence request instead.
  for (const auto& r : terminal.requests) EXPECT_EQ(r.arg, 0u);
  EXPECT_EQ(terminal.requests.size(), 4u);
}

TEST(ConsoleToneArgument, PacksTheLengthAndThePeriodCount) {
  struct Case {
    int hz;
    int ms;
    unsigned long arg;
  };
  const Case cases[] = {
      {1000, 350, (350ul << 16) | 1193},
      {100, 400, (400ul << 16) | 11932},
      {2000, 100, (100ul << 16) | 597},
      {10, 100, (100ul << 16) | 65535},       // below the lowest pitch: the lowest
      {5000000, 100, (100ul << 16) | 1},      // above the highest: the highest, not silence
      {1000, 100000, (65535ul << 16) | 1193},  // the longest length the request carries
      {0, 100, 0},
      {1000, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleToneArgument(c.hz, c.ms), c.arg) << c.hz << " " << c.ms;
}

// The real calls on a file that is no terminal: the tone request is refused as on a pseudo
// terminal, the bell is written, and a program started later does not inherit the descriptor.
TEST(LinuxSpeakerSystemCalls, AFileThatIsNoConsoleRefusesTheTone) {
  testing::TempDir dir;
  dir.Write("tty", "");
  SpeakerSystemCalls& sys = LinuxSpeakerSystemCalls();
  const int fd = sys.Open(dir.File("tty").c_str());
  ASSERT_GE(fd, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(sys.Ioctl(fd, KDMKTONE, 0), -ENOTTY);
  EXPECT_EQ(sys.Write(fd, "\a", 1), 1);
  sys.Close(fd);
  EXPECT_EQ(dir.Read("tty"), "\a");
  EXPECT_EQ(sys.Open(dir.File("missing").c_str()), -ENOENT);
  dir.Write("pty", "");
  {
    ConsoleSpeaker speaker(sys, dir.File("pty").c_str());
    EXPECT_EQ(speaker.InUse(), ConsoleSpeaker::Method::TerminalBell);
    speaker.Start(1000, 350);
    speaker.Start(1500, 100);
  }
  EXPECT_EQ(dir.Read("pty"), "\a\a");
}

}  // namespace
}  // namespace moltrane
