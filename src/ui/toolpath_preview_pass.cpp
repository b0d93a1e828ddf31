#include "ui/toolpath_preview_pass.h"

#include "platform/keys.h"
#include "run/dry_verify_state.h"
#include "run/run_commands.h"
#include "run/run_texts.h"
#include "run/run_window_control.h"
#include "run/toolpath_recorder.h"

namespace moltrane {

namespace {

// Answers every box with its go-on button, keeps every entry's text and shows nothing. Its only
// key is an Esc read from `keys` once every kBlocksPerLook looks, few enough that a pass of
// millions of blocks costs nothing for them.
class QuietOperator final : public Operator {
 public:
  static constexpr int kBlocksPerLook = 1024;

  explicit QuietOperator(Operator& keys) : keys_(keys) {}
  bool Escaped() const { return escaped_; }

  int Ask(const QuestionBox& box) override {
    if (box.go_on_button >= 0 && box.go_on_button < static_cast<int>(box.buttons.size())) return box.go_on_button;
    return box.buttons.empty() ? kEscaped : 0;
  }
  bool Enter(const EntryBox&, std::string&) override { return true; }
  void ShowNotice(const NoticeWindow&) override {}
  void CloseNotice() override {}
  void MessageLine(const std::string&, std::uint8_t) override {}
  void RefreshStatus() override {}
  bool KeyWaiting() override {
    if (escaped_) return esc_waiting_;
    if (++looks_ < kBlocksPerLook) return false;
    looks_ = 0;
    while (keys_.KeyWaiting()) {
      const std::optional<KeyCode> key = keys_.ReadKey();
      if (key && *key == keys::kEsc) {
        escaped_ = esc_waiting_ = true;
        return true;
      }
    }
    return false;
  }
  std::optional<KeyCode> ReadKey() override {
    if (!esc_waiting_) return std::nullopt;
    esc_waiting_ = false;
    return keys::kEsc;
  }
  ResultCode Jog(bool) override { return ResultCode::Aborted; }

 private:
  Operator& keys_;
  int looks_ = 0;
  bool escaped_ = false;
  bool esc_waiting_ = false;
};

// The run window's questions, each answered with the button that lets the run go on; the first
// block that stopped the run is kept for the preview to tell.
class QuietRunControl final : public RunWindowQuestions {
 public:
  QuietRunControl(QuietOperator& op, const MachineConfig& config, const RunStatus& status)
      : RunWindowQuestions(op, config, status), quiet_(op) {}

  // Esc stops the pass; an emergency stop input lets it go on, as every other question does.
  PauseChoice EmergencyStop() override {
    return quiet_.Escaped() ? PauseChoice::Abort : RunWindowQuestions::EmergencyStop();
  }

  int Panel(const RunPanel& panel) override {
    return panel.go_on >= 0 && panel.go_on < static_cast<int>(panel.buttons.size()) ? panel.go_on + 1 : 0;
  }
  bool EnterCount(const std::string&, const std::string&, long&) override { return false; }
  void BlockResult(std::int32_t line, ResultCode code, const std::string& text) override {
    if (code == ResultCode::Warning || code == ResultCode::Unimplemented || !stopped_text.empty()) return;
    stopped_line = line;
    stopped_text = text;
  }
  void Refresh() override {}
  void ShowAverage(const std::string&) override {}

  std::int32_t stopped_line = 0;
  std::string stopped_text;
  std::string problem_text;  // the first problem shown, for a stop no block result tells

 protected:
  void ProblemPanel(const RunPanel& panel, ResultCode kind) override {
    if (kind != ResultCode::Warning && problem_text.empty()) problem_text = panel.message;
  }

 private:
  QuietOperator& quiet_;
};

// What the dry verification itself does not put back: the operator, the motion, the user
// variables, the run state and the gear.
class PassBack {
 public:
  PassBack(Machine& m, OperatorSwitch& oper)
      : m_(m), oper_(oper), operator_(oper.Current()), motion_(m.Motion()), vars_(m.vars), run_(m.run),
        map_(m.spindle_speed.map.CurrentMap()), gear_text_(m.spindle_speed.map.GearText()) {}
  ~PassBack() {
    oper_.Use(operator_);
    m_.UseMotion(motion_);
    m_.vars = vars_;
    m_.run = run_;
    m_.spindle_speed.map.SelectMap(map_);
    m_.spindle_speed.map.SetGearText(gear_text_);
    m_.problem.Clear();
  }
  PassBack(const PassBack&) = delete;
  PassBack& operator=(const PassBack&) = delete;

 private:
  Machine& m_;
  OperatorSwitch& oper_;
  Operator& operator_;
  HandlerMotion& motion_;
  const UserVariables vars_;
  const RunState run_;
  const int map_;
  const std::string gear_text_;
};

}  // namespace

PreviewOutcome RunPreviewPass(Machine& m, OperatorSwitch& oper, ProgramSource& source, ToolpathSink& sink) {
  const PassBack back(m, oper);
  // Kept before the reset, which starts the program in gear 1 and with a clear return stack.
  const DryVerifyState saved(m.config, m.state, m.modal, m.tools, m.fixtures, m.motion_state, m.flow.stack, source);
  QuietOperator quiet(oper.Current());
  oper.Use(quiet);
  ToolpathRecorder recorder(m.Motion(), m.config, m.state, [&m] { return ProgramOffsets(m.Context()); }, sink,
                            m.problem);
  m.UseMotion(recorder);
  RunStatus status;
  QuietRunControl control(quiet, m.config, status);
  RunCommands run(m, source, control, status, DiskRunTexts());
  run.write_job_log = false;
  run.ResetFile();
  if (!status.stop_flag) run.DryVerify();
  PreviewOutcome outcome;
  outcome.reached_end = run.ReachedEnd() && !m.shutdown.Requested();
  outcome.escaped = quiet.Escaped();
  if (!outcome.reached_end) {
    outcome.stopped_line = control.stopped_line;
    outcome.stopped_text = !control.stopped_text.empty() ? control.stopped_text : control.problem_text;
  }
  return outcome;
}

}  // namespace moltrane
