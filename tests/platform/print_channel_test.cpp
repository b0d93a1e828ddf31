// The printer channel: the listing as the print command gets it, the command's words, its
// environment and output, the failures the operator is told of, the print file, and the
// refusal of every name that reaches one of the machine's parallel ports.
#include "platform/print_channel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <map>

#include "platform/ignored_signals.h"
#include "platform/recording_launcher.h"
#include "support/temp_dir.h"

namespace moltrane {
namespace {

using testing::TempDir;

// Devices by name, and the port bases the system reports.
struct TableLookup final : DeviceLookup {
  // Paths are matched exactly as given and no link is followed. A link is therefore modelled as an
  // entry with its target's device numbers, and a path without an entry is no character device.
  std::optional<CharacterDevice> CharacterDeviceAt(const std::string& path) override {
    const auto it = devices.find(path);
    if (it == devices.end()) return std::nullopt;
    return it->second;
  }
  std::array<std::uint16_t, 3> ParallelPortBases() override { return bases; }

  std::map<std::string, CharacterDevice> devices;
  std::array<std::uint16_t, 3> bases{};
};

// The channel is built from the three members above it, so it has to be declared after them. Tests
// change the settings and the launcher's outcome later, and the next Print must go by the new
// values.
struct PrintFixture : ::testing::Test {
  PlatformSettings settings;
  RecordingLauncher launcher;
  TableLookup lookup;
  PrintChannel channel{settings, launcher, lookup};
  PrintFixture() { channel.environment = {"PATH=/usr/bin", "PRINTER=office"}; }
};

std::string SixtyOneLines() {
  PrintListing listing;
  for (int n = 1; n <= 61; ++n) {
    listing.Line("N" + std::to_string(n));
    if (n % 60 == 0 || n == 61) listing.FormFeed();
  }
  return listing.Text();
}

TEST_F(PrintFixture, TheListingGoesToTheCommandsInputWithCrLfAndFormFeeds) {
  // The extra blanks and the tab check that words are split at runs of white space, without empty
  // arguments at the start, in between or at the end.
  settings.print_command = "  lpr  -P\toffice -o raw ";
  launcher.outcome.output = "request id is office-7\n";
  bool pipe_ignored = false;
  // Writing to a command that has stopped reading raises SIGPIPE, which by default ends the
  // program. The signal has to be ignored while the command runs, and the earlier setting has to
  // be back afterwards.
  launcher.during = [&] { pipe_ignored = SignalIgnored(SIGPIPE); };
  const std::string text = SixtyOneLines();
  const bool ignored_before = SignalIgnored(SIGPIPE);
  const PrintOutcome outcome = channel.Print(text);
  EXPECT_TRUE(outcome.ok) << outcome.problem;
  EXPECT_EQ(outcome.output, "request id is office-7\n");
  ASSERT_EQ(launcher.Runs().size(), 1u);
  const RecordingLauncher::Run& run = launcher.Runs()[0];
  EXPECT_FALSE(run.interactive);
  EXPECT_EQ(run.request.arguments, (std::vector<std::string>{"lpr", "-P", "office", "-o", "raw"}));
  EXPECT_EQ(run.request.environment, (std::vector<std::string>{"PATH=/usr/bin", "PRINTER=office"}));
  EXPECT_EQ(run.input.substr(0, 8), "N1\r\nN2\r\n");
  // Each of the two lines takes 6 characters here, 3 for the text, 2 for the line end and 1 for
  // the form feed, hence 12.
  EXPECT_EQ(run.input.substr(run.input.size() - 12), "N60\r\n\fN61\r\n\f");
  EXPECT_EQ(run.input, text);
  EXPECT_TRUE(pipe_ignored);
  EXPECT_EQ(SignalIgnored(SIGPIPE), ignored_before);
}

// The problem text has three parts separated by a bar: the heading, the command as it was set, and
// the reason.
TEST_F(PrintFixture, FailuresOfTheCommandNameItAndTheReason) {
  struct Case {
    const char* name;
    std::string command;
    ProcessOutcome outcome;
    std::string problem;
  };
  const std::string long_words(80, 'w');
  // An outcome gives the way the command ended, its exit status or signal number, the errno of a
  // failed start, and its output. Only the last line with text is quoted as the reason, so "lpr:
  // Error" is passed over, and of 80 characters the first 60 are kept.
  const Case cases[] = {
      {"cannot start", "lpr -P office", {ProcessOutcome::End::NotStarted, 0, ENOENT, {}},
       "Printing failed:|lpr -P office|No such file or directory"},
      {"ends non-zero, its last words", "lpr", {ProcessOutcome::End::Exited, 1, 0, "lpr: Error\nlpr: The printer does not exist.\n\n"},
       "Printing failed:|lpr|exit status 1: lpr: The printer does not exist."},
      {"ends non-zero silently", "lp -d x", {ProcessOutcome::End::Exited, 2, 0, {}},
       "Printing failed:|lp -d x|exit status 2"},
      {"long words are cut", "lpr", {ProcessOutcome::End::Exited, 1, 0, long_words},
       "Printing failed:|lpr|exit status 1: " + long_words.substr(0, 60) + "..."},
      {"killed", "lpr", {ProcessOutcome::End::Signalled, SIGKILL, 0, {}},
       "Printing failed:|lpr|ended by signal 9"},
      {"no command", "  ", {}, "Printing failed:||no print command is set"},
  };
  for (const Case& c : cases) {
    settings.print_command = c.command;
    launcher.outcome = c.outcome;
    const PrintOutcome outcome = channel.Print("G0\r\n");
    EXPECT_FALSE(outcome.ok) << c.name;
    EXPECT_EQ(outcome.problem, c.problem) << c.name;
    // The whole output is handed on even when printing failed, not just the line quoted in the
    // problem.
    EXPECT_EQ(outcome.output, c.outcome.output) << c.name;
  }
}

TEST_F(PrintFixture, EachListingReplacesThePrintFile) {
  TempDir dir;
  // The old content is longer than the new, so writing over it without truncating would leave its
  // tail behind and fail the comparison.
  dir.Write("listing.prn", "an older, longer listing\r\n");
  settings.print_file = dir.File("listing.prn");
  EXPECT_TRUE(channel.Print("M30\r\n\f").ok);
  EXPECT_EQ(dir.Read("listing.prn"), "M30\r\n\f");
  EXPECT_TRUE(launcher.Runs().empty());

  settings.print_file = dir.File("new.prn");
  EXPECT_TRUE(channel.Print("G0\r\n").ok);
  EXPECT_EQ(dir.Read("new.prn"), "G0\r\n");

  settings.print_file = dir.Path().string();
  EXPECT_EQ(channel.Print("G0\r\n").problem, "Printing failed:|" + dir.Path().string() + "|Is a directory");
  settings.print_file = dir.File("no-folder/listing.prn");
  const PrintOutcome missing = channel.Print("G0\r\n");
  EXPECT_FALSE(missing.ok);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the text and leaves the system's reason open.
  EXPECT_EQ(missing.problem.rfind("Printing failed:|" + settings.print_file + "|", 0), 0u) << missing.problem;
}

TEST_F(PrintFixture, APrintFileOrCommandWordThatIsAMachinePortIsRefused) {
  settings.print_file = "/dev/parport0";
  EXPECT_EQ(channel.Print("G0\r\n").problem,
            "Printing failed:|/dev/parport0|this is a parallel port of the machine, not a printer");
  // With the print file cleared, the next refusal can come only from the command.
  settings.print_file.clear();
  // The port is an argument here, not the program, so every word of the command has to be checked
  // before anything is started.
  settings.print_command = "tee /dev/lp1";
  EXPECT_EQ(channel.Print("G0\r\n").problem,
            "Printing failed:|tee /dev/lp1|this is a parallel port of the machine, not a printer");
  EXPECT_TRUE(launcher.Runs().empty());
  // No port in these settings goes with lp5, so the same command is allowed to run.
  settings.print_command = "tee /dev/lp5";
  EXPECT_TRUE(channel.Print("G0\r\n").ok);
}

TEST(PortDeviceGuard, NamesThatReachTheMachinesPorts) {
  struct Case {
    const char* name;
    std::string path;
    bool refused;
  };
  TableLookup lookup;
  // Each entry holds the major and minor number. A ppdev major is refused whatever the minor, a
  // line printer major only if the minor belongs to a configured port. The USB printer has another
  // major, so its name ending in lp0 does not matter.
  lookup.devices = {
      {"/home/op/printer", {kLinePrinterMajor, 1}},  // a link to lp1
      {"/home/op/office", {kLinePrinterMajor, 4}},   // lp4: no machine port
      {"/home/op/raw", {kPpdevMajor, 5}},            // any ppdev device
      {"/dev/usb/lp0", {180, 0}},                    // a USB printer
      {"/dev/cnc", {kPpdevMajor, 3}},                // the renamed device of port 3
      {"/home/op/cnc-alias", {kPpdevMajor, 3}},
  };
  // The position in this list is the printer device's number: the port at D000h comes second and
  // is lp1.
  lookup.bases = {0x378, 0xD000, 0};
  PlatformSettings settings;
  settings.devices = {"/dev/parport0", "/dev/parport1", "/dev/cnc"};
  settings.addresses = {0, 0xD000, 0};
  // The configured devices have the numbers 0, 1 and, from the table, 3 for /dev/cnc. So lp0, lp1
  // and lp3 are refused, while lp2 and lp4 pass. Names such as /dev/lp0 and /dev/parport9 have no
  // entry in the table and must be recognised by their spelling, and the roundabout name only
  // matches once its dots are resolved.
  const Case cases[] = {
      {"a ppdev device by name", "/dev/parport0", true},
      {"every ppdev device", "/dev/parport9", true},
      {"a ppdev device by another name", "/home/op/raw", true},
      {"the printer device of a configured port", "/dev/lp0", true},
      {"the printer device of a renamed configured device", "/dev/lp3", true},
      {"a link to a configured port's printer device", "/home/op/printer", true},
      {"a configured device", "/dev/cnc", true},
      {"a configured device through a link", "/home/op/cnc-alias", true},
      {"a configured device by a roundabout name", "/dev/../dev/cnc", true},
      {"another port's printer device", "/dev/lp2", false},
      {"a link to another printer device", "/home/op/office", false},
      {"a USB printer", "/dev/usb/lp0", false},
      {"a plain file", "/tmp/listing.prn", false},
      {"a name that only starts like a printer device", "/dev/lpx", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsMachinePort(c.path, settings, lookup), c.refused) << c.name;

  // Direct port access: the port at a configured address, whatever the devices say.
  settings.devices = {"", "", ""};
  // With no device names, only the addresses count. D000h is configured and is the base of lp1,
  // while 378h, the base of lp0, is not configured.
  EXPECT_TRUE(IsMachinePort("/dev/lp1", settings, lookup));
  EXPECT_FALSE(IsMachinePort("/dev/lp0", settings, lookup));
}

}  // namespace
}  // namespace moltrane
