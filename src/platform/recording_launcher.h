#pragma once
// The process launcher of tests: records every request with the input it was given and answers
// with the outcome the test set, without starting anything. `during` runs in place of the child,
// so a test can look at what holds while a program runs (the signals ignored, the screen left).
#include <functional>
#include <string>
#include <vector>

#include "platform/process_launcher.h"

namespace moltrane {

class RecordingLauncher final : public ProcessLauncher {
 public:
  struct Run {
    ProcessRequest request;
    std::string input;
    bool interactive = false;
  };

  ProcessOutcome RunCaptured(const ProcessRequest& request, std::string_view input,
                             const StopRequested& stop) override {
    runs_.push_back({request, std::string(input), false});
    last_stop = stop;
    if (during) during();
    return outcome;
  }
  ProcessOutcome RunInteractive(const ProcessRequest& request, const StopRequested& stop) override {
    runs_.push_back({request, {}, true});
    last_stop = stop;
    if (during) during();
    return outcome;
  }

  const std::vector<Run>& Runs() const { return runs_; }

  // What every run answers: by default a program that exited with status 0.
  ProcessOutcome outcome{ProcessOutcome::End::Exited, 0, 0, {}};
  std::function<void()> during;
  // The stop question of the last run, for a test to ask.
  StopRequested last_stop;

 private:
  std::vector<Run> runs_;
};

}  // namespace moltrane
