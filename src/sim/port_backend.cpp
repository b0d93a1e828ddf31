/*
 * Chooses the port registers the program drives and falls back to the simulated machine whenever
 * real ports are not opened. Open starts from the closed, simulated state and switches the active
 * registers, the simulated flag and the backend in use together, only once a hardware backend has
 * opened. The text, the flag and the registers handed out therefore agree. The active pointer
 * changes in Open and Close, so a register reference taken earlier does not follow the switch.
 */
#include "sim/port_backend.h"

namespace moltrane {

// The machine keeps the addresses of sim_settings and sim_ports and reads the ports while it is
// constructed, so both must stay declared before it in the class.
PortHardware::PortHardware(const MachineConfig& config, TickSource& clock, SimulatedPorts& ports, KeyQueue* keys,
                           PortSystemCalls& sys)
    : sim_ports(ports),
      machine(config, sim_settings, clock, sim_ports, keys),
      config_(&config),
      ppdev_(sys),
      direct_(sys),
      active_(&sim_ports) {}

void PortHardware::Open(bool force_simulated, Reporter& reporter) {
  // Resets to the simulated machine first, so both early returns below need no clean-up of their
  // own.
  Close();
  if (force_simulated || settings.backend == PortBackend::Simulated) {
    reporter.ReportLine("Ports: simulated machine (no real axis moves).");
    return;
  }
  PortOpenFailure failure;
  const bool opened = settings.backend == PortBackend::Ppdev
                          ? ppdev_.Open(settings.devices, failure)
                          : direct_.Open(settings.addresses, failure);
  if (!opened) {
    reporter.SetInverse(true);
    reporter.ReportLine("ERROR! " + failure.Text());
    reporter.ReportLine("Carrying on with the SIMULATED machine: no real axis will move.");
    reporter.SetInverse(false);
    return;
  }
  in_use_ = settings.backend;
  simulated_ = false;
  // The casts give both branches one common pointer type, which the conditional needs.
  active_ = settings.backend == PortBackend::Ppdev ? static_cast<PortRegisters*>(&ppdev_)
                                                   : static_cast<PortRegisters*>(&direct_);
  reporter.ReportLine(std::string("Ports: real parallel ports through ") + BackendText() + ".");
  if (in_use_ == PortBackend::Ppdev) WarnControlPinInputs(reporter);
  realtime.Enable(true);
  if (request_realtime) {
    realtime.LockMemory();
    realtime.Probe();
  }
  reporter.ReportLine(realtime.ReportText());
}

// The ppdev driver answers a control register read from its copy of the last write, so an
// input wired to pin 1, 14, 16 or 17 never changes as seen through it: a stop switch there
// would never stop the machine.
void PortHardware::WarnControlPinInputs(Reporter& reporter) const {
  for (int line = kFirstInputLine; line <= kIoLineCount; ++line) {
    const IoLine& io_line = config_->Line(line);
    if (!io_line.Enabled) continue;
    const int pin = io_line.Pin;
    if (pin != 1 && pin != 14 && pin != 16 && pin != 17) continue;
    reporter.SetInverse(true);
    reporter.ReportLine("WARNING! " + IoLineLabel(line) + " on pin " + std::to_string(pin) +
                        " of port " + std::to_string(io_line.PortIndex) +
                        " cannot be read through ppdev.  Move it to a status pin or use Direct.");
    reporter.SetInverse(false);
  }
}

void PortHardware::Close() {
  // Both backends are closed whichever one is in use, so this also serves before a first Open.
  ppdev_.CloseAll();
  direct_.CloseAll();
  realtime.Enable(false);
  active_ = &sim_ports;
  simulated_ = true;
  in_use_ = PortBackend::Simulated;
}

std::string PortHardware::BackendText() const {
  switch (in_use_) {
    case PortBackend::Ppdev: return "ppdev";
    case PortBackend::Direct: return "direct I/O";
    case PortBackend::Simulated: break;
  }
  return "simulated machine";
}

}  // namespace moltrane
