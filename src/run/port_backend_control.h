#pragma once
// The port backend as start-up and shut-down see it: opened after the configuration loads,
// told where the machine stands once the position is restored, closed at the end. The program
// wires the simulated machine or real ports behind it.
#include <string>

#include "config/machine_config.h"
#include "platform/port_registers.h"
#include "report/reporter.h"

namespace moltrane {

class PortBackendControl {
 public:
  virtual ~PortBackendControl() = default;
  // Opens the configured backend (the simulator when `force_simulated`), with its report lines.
  virtual void Open(bool force_simulated, Reporter& reporter) = 0;
  virtual PortRegisters& Registers() = 0;
  // After the position restore: the simulated table starts where MachinePosition is.
  virtual void AfterPositionRestore(const MachineState& state) = 0;
  virtual void Close() = 0;
  virtual bool Simulated() const = 0;
  virtual std::string BackendText() const = 0;
};

}  // namespace moltrane
