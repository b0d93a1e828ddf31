#pragma once
// The Linux input devices as the held-key source sees them: readers of struct input_event
// records, one per keyboard, and the system that opens them, waits on them and says whether
// their keys may be taken as the operator's. Behind these two interfaces so that tests feed
// scripted records.
#include <linux/input.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace moltrane {

// The whole key state of a device as EVIOCGKEY fills it: bit n of byte n / 8 set while Linux
// key n is down.
using KeyStateBits = std::array<std::uint8_t, KEY_CNT / 8>;

class EventRecordReader {
 public:
  virtual ~EventRecordReader() = default;
  virtual const std::string& Path() const = 0;
  // Reads up to `max` waiting records without blocking: their number, 0 when none waits, -1
  // when the device cannot be read any more (it vanished).
  virtual int Read(input_event* records, int max) = 0;
  // The key state now; false when it cannot be read.
  virtual bool KeyState(KeyStateBits& bits) = 0;
  // What to wait on for records; -1 for none.
  virtual int Descriptor() const = 0;
};

using EventRecordReaders = std::vector<std::unique_ptr<EventRecordReader>>;

class InputDeviceSystem {
 public:
  virtual ~InputDeviceSystem() = default;
  // The keyboards to read, opened without blocking; empty when none can be.
  virtual EventRecordReaders OpenKeyboards() = 0;
  // True while the keys the devices report are the operator's at this program: the program's
  // terminal is the active Linux console (or a setting allows any terminal).
  virtual bool ReadingAllowed() = 0;
  // Sleeps until one of `readers` has records or `max_ms` passed.
  virtual void WaitForRecords(const std::vector<const EventRecordReader*>& readers, int max_ms) = 0;
};

}  // namespace moltrane
