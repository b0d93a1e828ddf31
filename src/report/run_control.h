#pragma once
// The questions a running program asks: the M00 and M01 halts, the M06 tool change, the M30
// stop, the emergency-stop question (between blocks and in the middle of a move), and the
// panels the run commands show. Every block runs with one: the run window's while a program
// runs from disk, the plain boxes of MDI and the edit window, the headless runner's, or a test's
// script. Answers are choices; the caller turns them into result codes.
#include <cstdint>
#include <string>
#include <vector>

#include "report/result_code.h"

namespace moltrane {

enum class HaltKind : std::uint8_t { M00, M01 };
enum class HaltChoice : std::uint8_t { Continue, Abort };
enum class ToolChangeChoice : std::uint8_t { Continue, Abort };
enum class ProgramStopChoice : std::uint8_t { Acknowledged, Escaped };
enum class PauseChoice : std::uint8_t { Abort, Continue };

// The M06 question: the block's comment and the tool now in use.
struct ToolChangeQuestion {
  std::string comment;
  int tool = 0;
  bool jog_updates_position = false;  // M6JogUpdateDistances: jog moves from here count
};

// A panel of the run commands: buttons answer 1..n in their order, Esc (where allowed) 0.
struct RunPanel {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  bool escape_allowed = false;
  int go_on = 0;  // the button (0-based) that lets a run go on: the headless answer
};

class RunControl {
 public:
  virtual ~RunControl() = default;

  // True for the run window of a program run from disk: its stops end the run with their own
  // result codes (M00 Abort 6, M01 Abort 7, M02 8, M06 Abort 9, M30 10) and a failed tool
  // selection stops the run; the plain boxes end on an abort (1) or a program end (5).
  virtual bool RunWindow() const = 0;

  virtual HaltChoice Halt(HaltKind kind, const std::string& comment) = 0;
  // Jog, where the question offers it, is answered inside and the question asked again.
  virtual ToolChangeChoice ToolChange(const ToolChangeQuestion& question) = 0;
  // M30: the program stop, acknowledged or escaped.
  virtual ProgramStopChoice ProgramStop(const std::string& comment) = 0;
  // The emergency stop input or Esc, between blocks or during a move, after the spindle was
  // switched off. Jog is answered inside.
  virtual PauseChoice EmergencyStop() = 0;

  // The problem panel: `text` under `title` as a problem of `kind` (its colour).
  virtual void ShowProblem(const std::string& title, ResultCode kind, const std::string& text) = 0;
  virtual int Panel(const RunPanel& panel) = 0;
  // A whole number typed in a panel (the automated production count); false on Esc.
  virtual bool EnterCount(const std::string& title, const std::string& prompt, long& count) = 0;
  // A block ended with a result other than 0; `text` is what the run shows for it.
  virtual void BlockResult(std::int32_t line, ResultCode code, const std::string& text) = 0;
  // The run's view (the run window) is brought up to date.
  virtual void Refresh() = 0;
  // Automated production's average time per part so far, shown while the parts are made.
  virtual void ShowAverage(const std::string& text) = 0;
};

}  // namespace moltrane
