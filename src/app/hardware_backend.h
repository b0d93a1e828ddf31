#pragma once
// Binds the port hardware (the simulated machine or real ports) to what start-up and shut-down
// ask of a port backend.
#include "run/machine.h"
#include "run/port_backend_control.h"
#include "sim/port_backend.h"
#include "sim/sim_speed_controller.h"

namespace moltrane {

class HardwareBackend final : public PortBackendControl {
 public:
  HardwareBackend(Machine& machine, PortHardware& hardware)
      : machine_(&machine), hardware_(&hardware), speed_sim_(hardware.machine) {}

  void Open(bool force_simulated, Reporter& reporter) override {
    hardware_->Open(force_simulated, reporter);
    machine_->time_base.realtime = &hardware_->realtime;
  }
  PortRegisters& Registers() override { return hardware_->Registers(); }
  void AfterPositionRestore(const MachineState& state) override {
    hardware_->machine.Wire(state.MachinePosition);
    // A configured speed controller's pins are decoded in front of the simulated machine.
    const RotavelSettings& speed = machine_->spindle_speed.controller.settings;
    if (hardware_->Simulated() && speed.configured) {
      hardware_->sim_ports.SetWatcher(&speed_sim_);
      speed_sim_.Wire(speed.port, speed.step_pin, speed.direction_pin, speed.enable_pin);
    }
  }
  void Close() override {
    machine_->time_base.realtime = nullptr;
    hardware_->Close();
  }
  bool Simulated() const override { return hardware_->Simulated(); }
  std::string BackendText() const override { return hardware_->BackendText(); }

 private:
  Machine* machine_;
  PortHardware* hardware_;
  SimSpeedController speed_sim_;
};

}  // namespace moltrane
