#pragma once
// The Linux input devices: the keyboards among /dev/input/event*, read without blocking, and
// the console rule. The keys count only while the program's terminal is the Linux console's
// active virtual terminal (VT_GETSTATE against the terminal's own number): in a terminal
// window, over ssh or in tmux the terminal is a pseudo-terminal and the devices are not read,
// unless the settings allow any terminal (a dedicated machine PC with a graphical session).
#include <string>

#include "platform/event_record_reader.h"

namespace moltrane {

class LinuxInputDevices final : public InputDeviceSystem {
 public:
  // `device`: a device path, or a device's name as the driver reports it; empty: every
  // keyboard (a device with keys A to Z).
  LinuxInputDevices(std::string device, bool any_terminal);
  ~LinuxInputDevices() override;
  LinuxInputDevices(const LinuxInputDevices&) = delete;
  LinuxInputDevices& operator=(const LinuxInputDevices&) = delete;

  // True when the devices may be used at all: the program's terminal is a virtual console, or
  // any terminal is allowed.
  bool Usable() const { return any_terminal_ || console_number_ > 0; }

  EventRecordReaders OpenKeyboards() override;
  bool ReadingAllowed() override;
  void WaitForRecords(const std::vector<const EventRecordReader*>& readers, int max_ms) override;

 private:
  std::string device_;
  bool any_terminal_;
  int tty_fd_ = -1;
  int console_number_ = 0;  // of the program's terminal; 0 when it is no virtual console
};

}  // namespace moltrane
