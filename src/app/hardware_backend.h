#pragma once
// Binds the port hardware (the simulated machine or real ports) to what start-up and shut-down
// ask of a port backend.
#include "motion/spindle_speed.h"
#include "run/machine_core.h"
#include "run/port_backend_control.h"
#include "sim/port_backend.h"
#include "sim/sim_speed_controller.h"

namespace moltrane {

class HardwareBackend final : public PortBackendControl {
 public:
  HardwareBackend(MachineCore& core, PortHardware& hardware, const SpindleSpeedUnit& spindle_speed)
      : core_(&core), hardware_(&hardware), spindle_speed_(&spindle_speed),
        speed_sim_(hardware.machine) {}

  void Open(bool force_simulated, Reporter& reporter) override {
    hardware_->Open(force_simulated, reporter);
    core_->time_base.realtime = &hardware_->realtime;
  }
  PortRegisters& Registers() override { return hardware_->Registers(); }
  void AfterPositionRestore(const MachineState& state) override {
    hardware_->machine.Wire(state.MachinePosition);
    // A configured speed controller's pins are decoded in front of the simulated machine.
    const RotavelSettings& speed = spindle_speed_->controller.settings;
    if (hardware_->Simulated() && speed.configured) {
      hardware_->sim_ports.SetWatcher(&speed_sim_);
      speed_sim_.Wire(speed.port, speed.step_pin, speed.direction_pin, speed.enable_pin);
    }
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
  const SpindleSpeedUnit* spindle_speed_;
  SimSpeedController speed_sim_;
};

}  // namespace moltrane
