#pragma once
// Program flow for programs run from disk: the return stack and the jump, call and return codes
// (M97, M98 and M60, M99 and M62) over the run's disk source, put in front of the
// unknown-M-code hook. In MDI the codes refuse with their MDI messages; with no program open
// from disk they pass on to the hook that was there before (the edit window's flow).
#include <cstdint>
#include <string>

#include "run/disk_flow.h"
#include "run/disk_run.h"
#include "run/flow_source.h"
#include "run/machine_core.h"
#include "run/return_stack.h"

namespace moltrane {

// The flow's view of the disk source.
class DiskSourceFlow final : public FlowSource {
 public:
  explicit DiskSourceFlow(DiskSource& source) : source_(&source) {}
  bool Rereadable() const override { return source_->Rewindable(); }
  std::int32_t CurrentLine() const override { return source_->CurrentLine; }
  std::string CurrentText() const override { return AtEnd() ? std::string() : source_->Current().text; }
  bool AtEnd() const override {
    return source_->CurrentLine >= source_->last || source_->read_failed;
  }
  void Reset() override { source_->Reset(); }
  void Advance() override { source_->Advance(); }
  void GoToLine(std::int32_t line) override { source_->GoToLine(line); }
  void SetJumped() override { source_->jumped_flag = true; }

 private:
  DiskSource* source_;
};

class DiskProgramFlow {
 public:
  DiskProgramFlow(MachineCore& core, DiskRun& run) : core_(&core), run_(&run), flow_(run.source) {}
  DiskProgramFlow(const DiskProgramFlow&) = delete;
  DiskProgramFlow& operator=(const DiskProgramFlow&) = delete;

  // Chains the codes into the hook and has the run clear the stack when it starts from the
  // beginning. Once, after the run exists; both outlive the hook.
  void Attach();

  ReturnStack stack;

 private:
  ResultCode Handle(std::int32_t code);

  MachineCore* core_;
  DiskRun* run_;
  DiskSourceFlow flow_;
};

}  // namespace moltrane
