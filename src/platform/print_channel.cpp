/*
 * Sends a listing either to the configured print file or device, or to the standard input of the
 * print command, and reports the result as a PrintOutcome. Print picks the route, the print file
 * taking precedence, and keeps SIGPIPE ignored for the whole call. Both routes ask IsMachinePort
 * before they write or start anything, and their failures go through Failed, which joins target
 * and reason into the text for the box.
 */
#include "platform/print_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/file_replace.h"
#include "platform/ignored_signals.h"

namespace moltrane {

namespace {

constexpr std::size_t kReasonOutputLength = 60;

PrintOutcome Failed(const std::string& target, const std::string& reason, std::string output = {}) {
  return {false, "Printing failed:|" + target + "|" + reason, std::move(output)};
}

// The command's own last words, which usually say what went wrong.
std::string LastLine(const std::string& output) {
  // Trailing blanks and line ends are dropped first: "a\nlpr: no printer\n" gives "lpr: no
  // printer", and output of nothing but blanks gives an empty string.
  const std::size_t end = output.find_last_not_of("\r\n \t");
  if (end == std::string::npos) return "";
  const std::size_t newline = output.find_last_of("\r\n", end);
  const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
  std::string line = output.substr(start, end + 1 - start);
  if (line.size() > kReasonOutputLength) line = line.substr(0, kReasonOutputLength) + "...";
  return line;
}

std::string EndReason(const ProcessOutcome& outcome) {
  switch (outcome.end) {
    case ProcessOutcome::End::NotStarted:
      return std::strerror(outcome.error);
    case ProcessOutcome::End::Signalled:
      return "ended by signal " + std::to_string(outcome.status);
    case ProcessOutcome::End::Exited:
      break;
  }
  std::string reason = "exit status " + std::to_string(outcome.status);
  if (const std::string line = LastLine(outcome.output); !line.empty()) reason += ": " + line;
  return reason;
}

// Writes the whole listing to an open descriptor.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    // A signal that arrives before any byte was written is no failure; the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A device or pipe may take less than it was offered; the loop goes on with the rest.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

PrintOutcome PrintChannel::Print(std::string_view listing) {
  // A command or device that stops reading must give an error, not end this program.
  const IgnoredSignals quiet({SIGPIPE});
  if (!settings_.print_file.empty()) return ToFile(settings_.print_file, listing);
  return ToCommand(listing);
}

PrintOutcome PrintChannel::ToFile(const std::string& path, std::string_view listing) {
  if (IsMachinePort(path, settings_, devices_)) return Failed(path, kMachinePortReason);
  struct stat info {};
  const bool exists = stat(path.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return Failed(path, std::strerror(EISDIR));
  if (!exists || S_ISREG(info.st_mode)) {
    std::string error;
    if (!ReplaceFileContent(path, listing, error)) return Failed(path, error);
    return {true, {}, {}};
  }
  // A printer device or a pipe: written in place. Opened without waiting, so a pipe that no
  // one reads gives an error instead of hanging the program.
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Failed(path, std::strerror(errno));
  // Clears O_NONBLOCK again, so a slow printer makes write wait instead of failing with EAGAIN.
  fcntl(fd, F_SETFL, 0);
  const bool written = WriteAll(fd, listing);
  // Saved at once, since close may overwrite errno.
  const int write_error = errno;
  const bool closed = close(fd) == 0;
  if (!written) return Failed(path, std::strerror(write_error));
  if (!closed) return Failed(path, std::strerror(errno));
  return {true, {}, {}};
}

PrintOutcome PrintChannel::ToCommand(std::string_view listing) {
  ProcessRequest request{SplitAtBlanks(settings_.print_command), environment};
  std::string command;
  for (const std::string& word : request.arguments) command += (command.empty() ? "" : " ") + word;
  if (request.arguments.empty()) return Failed(command, "no print command is set");
  for (const std::string& word : request.arguments) {
    // front() is valid because SplitAtBlanks returns no empty words. The check covers the program
    // name as well as its arguments.
    if (word.front() == '/' && IsMachinePort(word, settings_, devices_)) return Failed(command, kMachinePortReason);
  }
  ProcessOutcome outcome = launcher_.RunCaptured(request, listing, stop);
  if (!outcome.Succeeded()) {
    // Built before the output is moved away below, because EndReason reads the last line of
    // outcome.output.
    const std::string reason = EndReason(outcome);
    return Failed(command, reason, std::move(outcome.output));
  }
  return {true, {}, std::move(outcome.output)};
}

}  // namespace moltrane
