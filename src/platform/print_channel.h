#pragma once
// Where program listings are printed: through a print command (lpr by default) that gets the
// listing on its standard input, or into a print file or device that each listing replaces.
// The command runs without a shell, its words split at blanks, with no file name added; what
// it writes is captured for the trace, never shown over the screen. A listing is never sent to
// one of the machine's parallel ports (port_device_guard.h).
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_settings.h"
#include "platform/port_device_guard.h"
#include "platform/process_launcher.h"

namespace moltrane {

// A listing as the printer takes it: every line ends in CR LF, a form feed is character 12.
class PrintListing {
 public:
  void Line(std::string_view text) {
    text_.append(text);
    text_ += "\r\n";
  }
  void FormFeed() { text_ += '\f'; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

struct PrintOutcome {
  bool ok = false;
  // On failure, for a " Problem " box: "Printing failed:|" + command or file + "|" + reason.
  std::string problem;
  // What the print command wrote (standard output and error), for the trace.
  std::string output;
};

class PrintChannel {
 public:
  // The settings are read at each print, so a configuration loaded later counts.
  PrintChannel(const PlatformSettings& settings, ProcessLauncher& launcher, DeviceLookup& devices)
      : settings_(settings), launcher_(launcher), devices_(devices) {}

  PrintOutcome Print(std::string_view listing);

  // The print command's environment.
  std::vector<std::string> environment = CurrentEnvironment();
  // Ends a print command that does not finish when shut-down is requested.
  StopRequested stop;

 private:
  PrintOutcome ToFile(const std::string& path, std::string_view listing);
  PrintOutcome ToCommand(std::string_view listing);

  const PlatformSettings& settings_;
  ProcessLauncher& launcher_;
  DeviceLookup& devices_;
};

// The reason given when the print file or device is one of the machine's ports.
inline constexpr const char* kMachinePortReason = "this is a parallel port of the machine, not a printer";

}  // namespace moltrane
