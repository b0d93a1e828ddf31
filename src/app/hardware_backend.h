#pragma once
// Binds the port hardware (the simulated machine or real ports) to what start-up and shut-down
// ask of a port backend.
#include "run/machine_core.h"
#include "run/port_backend_control.h"
#include "sim/port_backend.h"

namespace moltrane {

class HardwareBackend final : public PortBackendControl {
 public:
  HardwareBackend(MachineCore& core, PortHardware& hardware) : core_(&core), hardware_(&hardware) {}

  void Open(bool force_simulated, Reporter& reporter) override {
    hardware_->Open(force_simulated, reporter);
    core_->time_base.realtime = &hardware_->realtime;
  }
  PortRegisters& Registers() override { return hardware_->Registers(); }
  void AfterPositionRestore(const MachineState& state) override {
    hardware_->machine.Wire(state.MachinePosition);
  }
  void Close() override {
    core_->time_base.realtime = nullptr;
    hardware_->Close();
  }
  bool Simulated() const override { return hardware_->Simulated(); }
  std::string BackendText() const override { return hardware_->BackendText(); }

 private:
  MachineCore* core_;
  PortHardware* hardware_;
};

}  // namespace moltrane
