#include "platform/input_device_keys.h"

namespace moltrane {

namespace {
constexpr int kRecordsPerRead = 64;
}  // namespace

int ScanCodeOfLinuxKey(int linux_key) {
  // 1..88 are numbered as the PC numbered them; the keys the PC sent with an E0 prefix take the
  // code of the key they duplicate, as its keyboard handler read only the low seven bits.
  if (linux_key >= 1 && linux_key <= 88) return linux_key;
  switch (linux_key) {
    case KEY_KPENTER: return scan::kEnter;
    case KEY_RIGHTCTRL: return scan::kCtrl;
    case KEY_KPSLASH: return 53;
    case KEY_RIGHTALT: return scan::kAlt;
    case KEY_HOME: return scan::kHome;
    case KEY_UP: return scan::kUp;
    case KEY_PAGEUP: return scan::kPgUp;
    case KEY_LEFT: return scan::kLeft;
    case KEY_RIGHT: return scan::kRight;
    case KEY_END: return scan::kEnd;
    case KEY_DOWN: return scan::kDown;
    case KEY_PAGEDOWN: return scan::kPgDn;
    case KEY_INSERT: return scan::kIns;
    case KEY_DELETE: return scan::kDel;
    default: return 0;
  }
}

bool InputDeviceKeys::Open() {
  if (devices_.empty()) Adopt(system_->OpenKeyboards());
  return !devices_.empty();
}

void InputDeviceKeys::Adopt(EventRecordReaders readers) {
  if (readers.empty()) return;
  paths_.clear();
  for (auto& reader : readers) {
    if (!paths_.empty()) paths_ += ", ";
    paths_ += reader->Path();
    Device device;
    device.reader = std::move(reader);
    devices_.push_back(std::move(device));
  }
}

void InputDeviceKeys::Restart(Device& device) {
  ReadRecords(device, false);  // a vanished device is noticed by the next Poll
  device.down.reset();
  device.stale.reset();
  device.dropping = false;
  KeyStateBits bits{};
  if (!device.reader->KeyState(bits)) return;
  for (std::size_t key = 0; key < device.stale.size(); ++key)
    if (bits[key / 8] & (1u << (key % 8))) device.stale.set(key);
}

void InputDeviceKeys::RestartAll() {
  for (Device& device : devices_) Restart(device);
  held_.fill(false);
}

bool InputDeviceKeys::Install(const ScanCodeMap& map) {
  map_ = map;
  if (!Open()) return false;
  RestartAll();
  allowed_ = system_->ReadingAllowed();
  installed_ = true;
  return true;
}

void InputDeviceKeys::Remove() {
  installed_ = false;
  for (Device& device : devices_) device.down.reset();
  held_.fill(false);
}

// Reads everything that waits; `keep` false forgets it. False when the device is gone.
bool InputDeviceKeys::ReadRecords(Device& device, bool keep) {
  input_event records[kRecordsPerRead];
  for (;;) {
    const int n = device.reader->Read(records, kRecordsPerRead);
    if (n < 0) return false;
    if (n == 0) return true;
    if (!keep) {
      if (n < kRecordsPerRead) return true;
      continue;
    }
    for (int i = 0; i < n; ++i) {
      const input_event& record = records[i];
      if (device.dropping) {
        // The records up to the next report belong to the lost stretch.
        if (record.type == EV_SYN && record.code == SYN_REPORT) Resynchronise(device);
        continue;
      }
      if (record.type == EV_SYN && record.code == SYN_DROPPED) {
        device.dropping = true;
        continue;
      }
      if (record.type != EV_KEY || record.code >= device.down.size()) continue;
      const std::size_t key = record.code;
      // Value 2 is the device's own repeat: the key stays as it is.
      if (record.value == 1 && !device.stale[key]) device.down.set(key);
      if (record.value == 0) {
        device.down.reset(key);
        device.stale.reset(key);
      }
    }
    if (n < kRecordsPerRead) return true;
  }
}

void InputDeviceKeys::Resynchronise(Device& device) {
  device.dropping = false;
  KeyStateBits bits{};
  if (!device.reader->KeyState(bits)) {
    device.down.reset();
    return;
  }
  for (std::size_t key = 0; key < device.down.size(); ++key) {
    const bool now_down = bits[key / 8] & (1u << (key % 8));
    if (!now_down) device.stale.reset(key);
    device.down.set(key, now_down && !device.stale[key]);
  }
}

void InputDeviceKeys::Poll() {
  if (!installed_) return;
  if (!system_->ReadingAllowed()) {
    // Another console (or no console) has the keyboard: nothing typed there is ours.
    allowed_ = false;
    for (Device& device : devices_) ReadRecords(device, false);
    for (Device& device : devices_) device.down.reset();
    held_.fill(false);
    return;
  }
  if (!allowed_) {
    allowed_ = true;
    RestartAll();
  }
  bool vanished = false;
  for (auto it = devices_.begin(); it != devices_.end();) {
    if (ReadRecords(*it, true)) {
      ++it;
      continue;
    }
    vanished = true;
    it = devices_.erase(it);
  }
  // A keyboard that vanishes may have taken the releases of its keys with it; every key goes
  // up, and a key held on another keyboard counts again once pressed again.
  if (vanished) RestartAll();
  Recompute();
}

void InputDeviceKeys::Recompute() {
  held_.fill(false);
  for (const Device& device : devices_) {
    if (device.down.none()) continue;
    for (std::size_t key = 0; key < device.down.size(); ++key) {
      if (!device.down[key]) continue;
      const int code = ScanCodeOfLinuxKey(static_cast<int>(key));
      if (code == 0) continue;
      const std::uint8_t acts_as = map_[static_cast<std::size_t>(code)];
      if (acts_as > 0 && acts_as < scan::kCount) held_[acts_as] = true;
    }
  }
}

void InputDeviceKeys::Wait(int max_ms) {
  std::vector<const EventRecordReader*> readers;
  for (const Device& device : devices_) readers.push_back(device.reader.get());
  system_->WaitForRecords(readers, max_ms);
  if (!devices_.empty()) return;
  Adopt(system_->OpenKeyboards());
  for (Device& device : devices_) Restart(device);
}

std::string InputDeviceKeys::Method() const { return "Held keys: input device " + paths_; }

}  // namespace moltrane
