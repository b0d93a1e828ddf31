#pragma once
// The " Configure Port Monitor " window (command 1802, Ctrl+F2): what the port monitor shows and
// how it drives the port. "Force full I/O:" and "Control Register Mode:" can only be changed in
// the active mode; switching that off puts them back to their plain values. OK hands the
// settings to the monitor and re-initialises the ports when either port mode changed. None of
// this is kept in the configuration file.
#include "ui/config_dialog_parts.h"
#include "ui/port_monitor.h"

namespace moltrane {

class PortMonitorDialog {
 public:
  PortMonitorDialog(const ConfigDialogParts& parts, PortMonitor& monitor) : p_(parts), monitor_(monitor) {}

  void Run();

 private:
  ConfigDialogParts p_;
  PortMonitor& monitor_;
};

}  // namespace moltrane
