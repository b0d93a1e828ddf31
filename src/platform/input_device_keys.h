#pragma once
// Held keys read as press and release records from the Linux input devices: the exact state of
// every key, whatever the terminal does with repeats.
//
// The records are taken as the operator's only while the system allows it (the program's
// terminal is the active console): keys typed into another window or at another console never
// count, and a switch away releases every key. Keys down when recording starts (at Install, on
// a switch back, and on the other devices when one vanishes) count only once pressed again, so
// a key that was held for something else never starts a move.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_record_reader.h"
#include "platform/held_keys.h"

namespace moltrane {

// The set-1 scan code of a Linux key number; 0 for keys the PC's keyboard had no code for.
int ScanCodeOfLinuxKey(int linux_key);

class InputDeviceKeys final : public HeldKeys {
 public:
  explicit InputDeviceKeys(std::unique_ptr<InputDeviceSystem> system) : system_(std::move(system)) {}

  // Opens the keyboards; false when there is none.
  bool Open();
  bool Install(const ScanCodeMap& map) override;
  void Remove() override;
  bool IsInstalled() const override { return installed_; }
  void Poll() override;
  bool Down(int code) const override { return code >= 1 && code < scan::kCount && held_[static_cast<std::size_t>(code)]; }
  // With every device gone it sleeps, then looks for keyboards again (one plugged in anew).
  void Wait(int max_ms) override;
  std::string Method() const override;

 private:
  // Linux key numbers below 128: every key with a scan code.
  using LinuxKeys = std::bitset<128>;
  struct Device {
    std::unique_ptr<EventRecordReader> reader;
    LinuxKeys down;
    LinuxKeys stale;          // down before recording started: ignored until released
    bool dropping = false;    // records were lost: skip to the next report, then read the state
  };

  void Adopt(EventRecordReaders readers);
  // Forgets waiting records and marks what is down now as stale.
  static void Restart(Device& device);
  // False when the device is gone.
  static bool ReadRecords(Device& device, bool keep);
  static void Resynchronise(Device& device);
  void RestartAll();
  void Recompute();

  std::unique_ptr<InputDeviceSystem> system_;
  std::vector<Device> devices_;
  std::string paths_;  // of the devices last opened, for Method()
  ScanCodeMap map_ = IdentityScanCodeMap();
  std::array<bool, scan::kCount> held_{};
  bool installed_ = false;
  bool allowed_ = false;
};

}  // namespace moltrane
