/*
 * Drives the program through shell commands and exchanges data with it through hidden files in the
 * test's folder. A plain run feeds a file to standard input and reads both outputs back once the
 * shell returns. A terminal session starts the same command line inside a detached tmux server,
 * sends keys through tmux, and learns of progress by polling captured screens and files. The
 * status file is written last, so once WaitForExit has returned a status the output and terminal
 * settings files are complete.
 */
#include "e2e/program_runner.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace moltrane::testing {

namespace {

// A file that does not exist yet reads as empty text, which the polling methods take as "not yet".
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns -1 when the shell could not be started or was ended by a signal.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A tmux server of its own for every session: a name is never used twice, so a new session
// never reaches a server that the last one's kill-server is still taking down.
std::string NextSocketName() {
  // The process number keeps test programs running side by side apart; the counter separates
  // sessions within one.
  static int sessions = 0;
  return "moltrane-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
}

std::string CommandLine(const std::string& binary, const std::vector<std::string>& args) {
  std::string line = ShellQuote(binary);
  for (const std::string& arg : args) line += " " + ShellQuote(arg);
  return line;
}

}  // namespace

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
    // and a new one opened: it's becomes 'it'\''s'.
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

ProgramResult RunProgram(const std::string& dir, const std::vector<std::string>& args,
                         const std::string& stdin_text, const std::string& binary) {
  const std::string in = dir + "/.stdin";
  {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the shell opens it. Empty text still makes a file, and the program then meets end of input
    // at once.
    std::ofstream(in, std::ios::binary) << stdin_text;
  }
  ProgramResult result;
  result.exit_status = Shell("cd " + ShellQuote(dir) + " && " + CommandLine(binary, args) + " <" +
                             ShellQuote(in) + " >.stdout 2>.stderr");
  result.output = ReadFile(dir + "/.stdout");
  result.errors = ReadFile(dir + "/.stderr");
  return result;
}

TerminalSession::TerminalSession(const std::string& dir, const std::vector<std::string>& args, int columns,
                                 int rows, const std::string& binary)
    : dir_(dir), socket_(NextSocketName()) {
  // The exit status is saved in s at once because the second stty would overwrite $?.
  const std::string script = "cd " + ShellQuote(dir) + " && { stty -a >.stty-before; " + CommandLine(binary, args) +
                             " >.stdout 2>.stderr; s=$?; stty -a >.stty-after; echo $s >.status; }";
  // The pane's shell records its own process number for Signal. The final sleep keeps the pane
  // alive after the program ends, so the restored screen can still be captured.
  Shell("TERM=xterm tmux -L " + socket_ + " -f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
        std::to_string(rows) + " " +
        ShellQuote("echo $$ >" + ShellQuote(dir + "/.shell") + "; " + script + "; sleep 30"));
}

TerminalSession::~TerminalSession() { Shell("tmux -L " + socket_ + " kill-server 2>/dev/null"); }

bool TerminalSession::WaitForOutput(const std::string& text, int timeout_ms) {
  // Only the sleeps are counted, so 30000 ms means 1500 looks and takes somewhat longer in real
  // time.
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    if (Output().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int TerminalSession::WaitForExit(int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    const std::string status = ReadFile(dir_ + "/.status");
    // The shell creates the file before echo fills it; waiting for the newline avoids taking an
    // empty or half-written status.
    if (!status.empty() && status.back() == '\n') return std::atoi(status.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

void TerminalSession::SendKeys(const std::string& keys) {
  Shell("tmux -L " + socket_ + " send-keys " + keys);
}

void TerminalSession::SendEscape() {
  SendKeys("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

void TerminalSession::SendBytes(const std::string& bytes) {
  std::string hex;
  char byte[4];
  for (char c : bytes) {
    // A space, two digits and the terminator fill the 4 bytes exactly. The cast keeps bytes from
    // 80 hex up from being sign-extended to eight digits.
    std::snprintf(byte, sizeof byte, " %02x", static_cast<unsigned char>(c));
    hex += byte;
  }
  Shell("tmux -L " + socket_ + " send-keys -H" + hex);
}

void TerminalSession::Resize(int columns, int rows) {
  Shell("tmux -L " + socket_ + " resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string TerminalSession::Screen() const {
  const std::string file = dir_ + "/.screen";
  Shell("tmux -L " + socket_ + " capture-pane -p >" + ShellQuote(file));
  return ReadFile(file);
}

bool TerminalSession::WaitForScreen(const std::string& text, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    if (Screen().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void TerminalSession::Signal(int signal_number) {
  // The program is the only child of the pane's shell.
  const std::string shell = ReadFile(dir_ + "/.shell");
  // Both the parent's number and the exact name must match, so a moltrane started elsewhere is
  // left alone.
  Shell("pkill -" + std::to_string(signal_number) + " -P " + std::to_string(std::atoi(shell.c_str())) +
        " -x moltrane");
}

std::string TerminalSession::Output() const { return ReadFile(dir_ + "/.stdout"); }

}  // namespace moltrane::testing
