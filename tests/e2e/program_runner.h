#pragma once
// Runs the real program binary for whole-program tests: plainly with its output captured, or in
// a real terminal (a private tmux server) so that it waits for keys as it does for an operator.
#include <string>
#include <vector>

namespace moltrane::testing {

struct ProgramResult {
  int exit_status = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs the binary (the built one unless another is named) in `dir` with no standard input and
// waits for it.
ProgramResult RunProgram(const std::string& dir, const std::vector<std::string>& args,
                         const std::string& stdin_text = "", const std::string& binary = MOLTRANE_BINARY);

// The binary in a tmux pane; standard output goes to a file so the test can read every line.
class TerminalSession {
 public:
  // The pane's `columns` x `rows`; the terminal's settings are written to .stty-before and
  // .stty-after (`stty -a`) around the run.
  TerminalSession(const std::string& dir, const std::vector<std::string>& args, int columns = 80,
                  int rows = 25, const std::string& binary = MOLTRANE_BINARY);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Waits (up to the timeout) until the program's output holds the text.
  bool WaitForOutput(const std::string& text, int timeout_ms = 30000);
  // Waits until the program has exited; its exit status, or -1 on a timeout.
  int WaitForExit(int timeout_ms = 30000);
  void SendKeys(const std::string& keys);
  // Esc is told apart from the start of the next key by a pause; an operator's hands give one.
  void SendEscape();
  // Bytes as the terminal would send them (a mouse report, say).
  void SendBytes(const std::string& bytes);
  void Resize(int columns, int rows);
  // The pane as text, one line per row.
  std::string Screen() const;
  // Waits until the pane shows the text.
  bool WaitForScreen(const std::string& text, int timeout_ms = 30000);
  void Signal(int signal_number);
  std::string Output() const;

 private:
  std::string dir_;
  std::string socket_;
};

std::string ShellQuote(const std::string& text);

}  // namespace moltrane::testing
