#pragma once
// The move list of a headless run: a CSV row for every move that succeeded, with the line it
// came from, its kind and the commanded position it left (machine coordinates, native units).
// It sits in front of the machine's motion and passes every call on.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "config/machine_config.h"
#include "gcode/motion_in_front.h"
#include "report/problem_text.h"

namespace moltrane {

class MoveList final : public MotionInFront {
 public:
  // Writes the header "line,kind," and the axis designators. `current_line` names the line
  // being executed; `name` is the list's file name as given, for the message of a failed write.
  MoveList(HandlerMotion& inner, std::FILE* out, const MachineConfig& config, const MachineState& state,
           std::function<long()> current_line, ProblemText& problem, std::string name);

  // A move made after a write failed fails with the message, so the run stops at the first
  // failed write instead of running on with a list that is missing rows.
  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) override;
  ResultCode MoveArc(const ArcRequest& request) override;

  // Writes the rows still held, flushes the stream and closes `owned` (the stream, when the
  // list owns it; null for standard output); false when any write failed.
  bool Finish(std::FILE* owned);
  // "Unable to write the move list FILE: " and the reason; empty while every write succeeded.
  const std::string& WriteError() const { return write_error_; }
  // The message for a failure of the list `name` with the error number `error`.
  static std::string WriteErrorText(const std::string& name, int error);

 private:
  bool BeforeMove(MoveKind kind);
  ResultCode AfterMove(ResultCode moved, MoveKind kind);
  void Row(long line, MoveKind kind);
  void WriteHeldHomeRows();
  bool CheckStream();

  std::FILE* out_;
  const MachineConfig& config_;
  const MachineState& state_;
  std::function<long()> current_line_;
  ProblemText& problem_;
  std::string name_;
  std::string write_error_;
  // Lines of homing moves whose rows wait for the next move or the end of the list: a homing
  // move leaves its search target as the commanded position, and the homing sets the homed
  // position only after its moves.
  std::vector<long> held_home_rows_;
};

}  // namespace moltrane
