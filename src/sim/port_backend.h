#pragma once
// The register backend of the run: the simulated machine, or real ports through ppdev or
// direct port instructions. A hardware backend that cannot be opened leaves the program on the
// simulated machine, with a message that names the device and the remedy.
#include <memory>
#include <string>

#include "config/machine_config.h"
#include "platform/key_queue.h"
#include "platform/platform_settings.h"
#include "platform/port_backends.h"
#include "platform/realtime.h"
#include "platform/tick_source.h"
#include "report/reporter.h"
#include "sim/sim_machine.h"

namespace moltrane {

// At start-up: AttachPlatformSettings(config, hardware.settings) and AttachSimSettings(config,
// hardware.sim_settings) before the configuration load; after it Open(), then
// PortBank::SetRegisters(Registers()) and InitPorts; after the position restore
// machine.Wire(MachinePosition); after every later InitPorts machine.Rewire().
class PortHardware {
 public:
  // `sim_ports` are the simulated machine's registers: the machine's port bank starts on them.
  PortHardware(const MachineConfig& config, TickSource& clock, SimulatedPorts& sim_ports, KeyQueue* keys,
               PortSystemCalls& sys = LinuxPortSystemCalls());

  // Opens the backend the settings name, unless `force_simulated` (the -SIM switch). Writes
  // the report lines of the choice (and of real-time scheduling on hardware). Call after the
  // configuration load, before InitPorts; hand Registers() to the PortBank.
  void Open(bool force_simulated, Reporter& reporter);
  // Releases the ports (after the shut-down InitPorts).
  void Close();

  PortRegisters& Registers() { return *active_; }
  bool Simulated() const { return simulated_; }
  // "simulated machine", "ppdev" or "direct I/O": for the status display.
  std::string BackendText() const;

  PlatformSettings settings;
  SimSettings sim_settings;
  SimulatedPorts& sim_ports;
  SimulatedMachine machine;
  RealTimeScheduling realtime;
  // Ask for locked memory and SCHED_FIFO on hardware (tests leave their process alone).
  bool request_realtime = true;

 private:
  void WarnControlPinInputs(Reporter& reporter) const;

  const MachineConfig* config_;
  PpdevPorts ppdev_;
  DirectPorts direct_;
  PortRegisters* active_;
  bool simulated_ = true;
  PortBackend in_use_ = PortBackend::Simulated;
};

}  // namespace moltrane
