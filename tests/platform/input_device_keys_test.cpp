#include "platform/input_device_keys.h"

#include "platform/linux_input_devices.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace moltrane {
namespace {

input_event Key(int code, int value) {
  input_event e{};
  e.type = EV_KEY;
  e.code = static_cast<std::uint16_t>(code);
  e.value = value;
  return e;
}
input_event Syn(int code = SYN_REPORT) {
  input_event e{};
  e.type = EV_SYN;
  e.code = static_cast<std::uint16_t>(code);
  return e;
}

// A device fed by the test: the records waiting, the key state the kernel would report, and
// whether it has vanished.
struct ScriptedDevice {
  std::string path;
  std::deque<input_event> waiting;
  std::vector<int> keys_down;  // what EVIOCGKEY reports
  bool gone = false;
  int state_reads = 0;

  void Feed(std::initializer_list<input_event> records) { waiting.insert(waiting.end(), records); }
};

class ScriptedReader final : public EventRecordReader {
 public:
  explicit ScriptedReader(ScriptedDevice& device) : device_(device) {}
  const std::string& Path() const override { return device_.path; }
  int Read(input_event* records, int max) override {
    if (device_.gone) return -1;
    int n = 0;
    while (n < max && !device_.waiting.empty()) {
      records[n++] = device_.waiting.front();
      device_.waiting.pop_front();
    }
    return n;
  }
  bool KeyState(KeyStateBits& bits) override {
    ++device_.state_reads;
    if (device_.gone) return false;
    bits.fill(0);
    for (int key : device_.keys_down) bits[static_cast<std::size_t>(key / 8)] |= static_cast<std::uint8_t>(1u << (key % 8));
    return true;
  }
  int Descriptor() const override { return -1; }

 private:
  ScriptedDevice& device_;
};

struct ScriptedSystem final : public InputDeviceSystem {
  std::vector<ScriptedDevice*> present;  // what OpenKeyboards finds
  bool allowed = true;
  int waits = 0;

  EventRecordReaders OpenKeyboards() override {
    EventRecordReaders readers;
    for (ScriptedDevice* device : present)
      if (!device->gone) readers.push_back(std::make_unique<ScriptedReader>(*device));
    return readers;
  }
  bool ReadingAllowed() override { return allowed; }
  void WaitForRecords(const std::vector<const EventRecordReader*>&, int) override { ++waits; }
};

struct Rig {
  ScriptedDevice first{"/dev/input/event3"};
  ScriptedDevice second{"/dev/input/event7"};
  ScriptedSystem* system = nullptr;
  std::unique_ptr<InputDeviceKeys> keys;

  explicit Rig(bool two = false) {
    auto owned = std::make_unique<ScriptedSystem>();
    system = owned.get();
    system->present.push_back(&first);
    if (two) system->present.push_back(&second);
    keys = std::make_unique<InputDeviceKeys>(std::move(owned));
  }
  bool Install(const ScanCodeMap& map = IdentityScanCodeMap()) { return keys->Install(map); }
  // The scan codes held, after a poll.
  std::vector<int> Held() {
    keys->Poll();
    std::vector<int> held;
    for (int code = 1; code < scan::kCount; ++code)
      if (keys->Down(code)) held.push_back(code);
    return held;
  }
};

using Codes = std::vector<int>;

TEST(InputDeviceKeys, LinuxKeysActAsTheirScanCodes) {
  struct Case {
    int linux_key;
    int code;  // 0: no key of the PC
  };
  const Case cases[] = {
      {KEY_ESC, 1},           {KEY_A, 30},           {KEY_LEFTALT, 56},      {KEY_F12, 88},
      {KEY_UP, scan::kUp},    {KEY_DOWN, scan::kDown}, {KEY_LEFT, scan::kLeft}, {KEY_RIGHT, scan::kRight},
      {KEY_PAGEUP, 73},       {KEY_PAGEDOWN, 81},    {KEY_HOME, 71},         {KEY_END, 79},
      {KEY_INSERT, 82},       {KEY_DELETE, 83},      {KEY_RIGHTALT, 56},     {KEY_RIGHTCTRL, 29},
      {KEY_KPENTER, 28},      {KEY_KPSLASH, 53},     {KEY_MUTE, 0},          {KEY_F13, 0},
      {KEY_LEFTMETA, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    ASSERT_TRUE(rig.Install());
    rig.first.Feed({Key(c.linux_key, 1), Syn()});
    EXPECT_EQ(rig.Held(), c.code ? Codes{c.code} : Codes{}) << c.linux_key;
    rig.first.Feed({Key(c.linux_key, 2), Syn()});
    EXPECT_EQ(rig.Held(), c.code ? Codes{c.code} : Codes{}) << c.linux_key << " repeat";
    rig.first.Feed({Key(c.linux_key, 0), Syn()});
    EXPECT_EQ(rig.Held(), Codes{}) << c.linux_key << " released";
  }
  EXPECT_FALSE(Rig().keys->Down(0));
  EXPECT_FALSE(Rig().keys->Down(128));
}

TEST(InputDeviceKeys, PressesReleasesAndRepeats) {
  struct Case {
    const char* name;
    std::vector<input_event> records;
    Codes held;
  };
  const Case cases[] = {
      {"press", {Key(KEY_RIGHT, 1), Syn()}, {scan::kRight}},
      {"press and release in one read", {Key(KEY_RIGHT, 1), Syn(), Key(KEY_RIGHT, 0), Syn()}, {}},
      {"two keys", {Key(KEY_RIGHT, 1), Key(KEY_LEFTALT, 1), Syn()}, {scan::kAlt, scan::kRight}},
      // A repeat never presses a key: a key held since before recording started stays up.
      {"repeat alone", {Key(KEY_RIGHT, 2), Syn()}, {}},
      {"other event types", {input_event{{}, EV_MSC, MSC_SCAN, 0x4d}, input_event{{}, EV_LED, 0, 1}}, {}},
      // Both Alt keys act as 56: it stays down while either is.
      {"left and right Alt", {Key(KEY_LEFTALT, 1), Key(KEY_RIGHTALT, 1), Key(KEY_LEFTALT, 0), Syn()}, {scan::kAlt}},
  };
  for (const Case& c : cases) {
    Rig rig;
    ASSERT_TRUE(rig.Install());
    rig.first.waiting.assign(c.records.begin(), c.records.end());
    EXPECT_EQ(rig.Held(), c.held) << c.name;
  }
}

TEST(InputDeviceKeys, LostRecordsAreAnsweredByReadingTheKeyState) {
  Rig rig;
  ASSERT_TRUE(rig.Install());
  rig.first.Feed({Key(KEY_RIGHT, 1), Key(KEY_A, 1), Syn()});
  EXPECT_EQ(rig.Held(), (Codes{30, scan::kRight}));
  // The buffer overflowed: Right was released and Up pressed meanwhile. What follows the drop
  // up to the next report is a stretch of lost records and is not applied.
  rig.first.keys_down = {KEY_A, KEY_UP};
  rig.first.Feed({Syn(SYN_DROPPED), Key(KEY_Z, 1), Key(KEY_A, 0)});
  EXPECT_EQ(rig.Held(), (Codes{30, scan::kRight})) << "until the report";
  rig.first.Feed({Syn(), Key(KEY_UP, 2), Syn()});
  EXPECT_EQ(rig.Held(), (Codes{30, scan::kUp}));
  rig.first.Feed({Key(KEY_UP, 0), Syn()});
  EXPECT_EQ(rig.Held(), (Codes{30}));
}

TEST(InputDeviceKeys, AVanishedDeviceReleasesEveryKey) {
  Rig rig(true);
  ASSERT_TRUE(rig.Install());
  EXPECT_EQ(rig.keys->Method(), "Held keys: input device /dev/input/event3, /dev/input/event7");
  rig.first.Feed({Key(KEY_RIGHT, 1), Syn()});
  rig.second.Feed({Key(KEY_LEFTALT, 1), Syn()});
  EXPECT_EQ(rig.Held(), (Codes{scan::kAlt, scan::kRight}));
  rig.first.gone = true;
  rig.second.keys_down = {KEY_LEFTALT};
  EXPECT_EQ(rig.Held(), Codes{});
  // Alt, still held on the other keyboard, counts again once pressed again.
  rig.second.Feed({Key(KEY_LEFTALT, 2), Syn()});
  EXPECT_EQ(rig.Held(), Codes{});
  rig.second.Feed({Key(KEY_LEFTALT, 0), Key(KEY_LEFTALT, 1), Syn()});
  EXPECT_EQ(rig.Held(), (Codes{scan::kAlt}));
  EXPECT_EQ(rig.keys->Method(), "Held keys: input device /dev/input/event3, /dev/input/event7");
}

TEST(InputDeviceKeys, WithEveryDeviceGoneAWaitLooksForKeyboardsAgain) {
  Rig rig;
  ASSERT_TRUE(rig.Install());
  rig.first.gone = true;
  EXPECT_EQ(rig.Held(), Codes{});
  rig.keys->Wait(100);
  EXPECT_EQ(rig.system->waits, 1);
  rig.first.gone = false;  // plugged in again
  rig.first.keys_down = {KEY_ENTER};
  rig.first.Feed({Key(KEY_ENTER, 1)});
  rig.keys->Wait(100);
  rig.first.Feed({Key(KEY_RIGHT, 1), Syn(), Key(KEY_ENTER, 2)});
  EXPECT_EQ(rig.Held(), (Codes{scan::kRight})) << "Enter was down when it came";
}

// The keys are the operator's only while the program's terminal is the active console.
TEST(InputDeviceKeys, OnlyTheActiveConsolesKeysCount) {
  Rig rig;
  ASSERT_TRUE(rig.Install());
  rig.first.Feed({Key(KEY_RIGHT, 1), Syn()});
  EXPECT_EQ(rig.Held(), (Codes{scan::kRight}));
  // A switch to another console: every key up, and what is typed there does not count.
  rig.system->allowed = false;
  EXPECT_EQ(rig.Held(), Codes{});
  rig.first.Feed({Key(KEY_UP, 1), Syn()});
  EXPECT_EQ(rig.Held(), Codes{});
  EXPECT_TRUE(rig.first.waiting.empty()) << "read and forgotten";
  // Back again with Up and Right still held there: they count once pressed again.
  rig.first.keys_down = {KEY_UP, KEY_RIGHT};
  rig.system->allowed = true;
  EXPECT_EQ(rig.Held(), Codes{});
  rig.first.Feed({Key(KEY_UP, 0), Syn(), Key(KEY_UP, 1), Syn()});
  EXPECT_EQ(rig.Held(), (Codes{scan::kUp}));
}

TEST(InputDeviceKeys, KeysActAsTheirMappedCodes) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> remaps;  // scan code -> code it acts as
    std::vector<input_event> records;
    Codes held;
  };
  const Case cases[] = {
      {"Right acts as Left", {{scan::kRight, scan::kLeft}}, {Key(KEY_RIGHT, 1), Syn()}, {scan::kLeft}},
      {"swapped keys", {{scan::kRight, scan::kLeft}, {scan::kLeft, scan::kRight}}, {Key(KEY_LEFT, 1), Syn()}, {scan::kRight}},
      // F12 and Esc both act as Esc: Esc stays down while either is held.
      {"two keys as one", {{scan::kF12, scan::kEsc}}, {Key(KEY_F12, 1), Key(KEY_ESC, 1), Key(KEY_ESC, 0), Syn()}, {scan::kEsc}},
      {"mapped to nothing", {{scan::kRight, 0}}, {Key(KEY_RIGHT, 1), Syn()}, {}},
  };
  for (const Case& c : cases) {
    Rig rig;
    ScanCodeMap map = IdentityScanCodeMap();
    for (const auto& [from, to] : c.remaps) map[static_cast<std::size_t>(from)] = static_cast<std::uint8_t>(to);
    ASSERT_TRUE(rig.Install(map));
    rig.first.waiting.assign(c.records.begin(), c.records.end());
    EXPECT_EQ(rig.Held(), c.held) << c.name;
  }
}

TEST(InputDeviceKeys, InstallAndRemoveStartFromNothingHeld) {
  Rig rig;
  // Before Install nothing is read; what waits then, and keys already down, do not count.
  rig.first.Feed({Key(KEY_RIGHT, 1), Syn()});
  EXPECT_EQ(rig.Held(), Codes{});
  EXPECT_FALSE(rig.keys->IsInstalled());
  rig.first.keys_down = {KEY_RIGHT, KEY_ENTER};
  ASSERT_TRUE(rig.Install());
  EXPECT_TRUE(rig.keys->IsInstalled());
  EXPECT_EQ(rig.Held(), Codes{});
  rig.first.Feed({Key(KEY_ENTER, 2), Key(KEY_ENTER, 1), Key(KEY_UP, 1), Syn()});
  EXPECT_EQ(rig.Held(), (Codes{scan::kUp})) << "Enter has not been released since";
  rig.first.Feed({Key(KEY_ENTER, 0), Key(KEY_ENTER, 1), Syn()});
  EXPECT_EQ(rig.Held(), (Codes{scan::kEnter, scan::kUp}));

  rig.keys->Remove();
  EXPECT_FALSE(rig.keys->IsInstalled());
  EXPECT_EQ(rig.Held(), Codes{});
  rig.first.keys_down = {};
  rig.first.Feed({Key(KEY_LEFT, 1), Syn()});  // typed into a dialog
  ASSERT_TRUE(rig.Install());
  EXPECT_EQ(rig.Held(), Codes{});
}

TEST(InputDeviceKeys, InstallFailsWithoutAKeyboard) {
  Rig rig;
  rig.system->present.clear();
  EXPECT_FALSE(rig.keys->Open());
  EXPECT_FALSE(rig.Install());
  EXPECT_FALSE(rig.keys->IsInstalled());
}

TEST(LinuxInputDevices, ANamedDeviceThatIsNotThereGivesNoKeyboard) {
  LinuxInputDevices devices("/nonexistent/event99", true);
  EXPECT_TRUE(devices.Usable());
  EXPECT_TRUE(devices.ReadingAllowed());
  EXPECT_TRUE(devices.OpenKeyboards().empty());
}

}  // namespace
}  // namespace moltrane
