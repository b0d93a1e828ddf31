/*
 * Finds keyboards among the Linux event devices, wraps each open descriptor in a non-blocking
 * reader, and answers whether key records may be taken now. OpenKeyboards probes a device through
 * its bare descriptor first; a descriptor it keeps passes to a reader, which closes it, and one it
 * turns down is closed on the spot. ReadingAllowed compares the active console with the number
 * stored at construction, unless any terminal is allowed. WaitForRecords sleeps on the readers'
 * descriptors, after which the caller drains them through Read.
 */
#include "platform/linux_input_devices.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/vt.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace moltrane {

namespace {

// The character device major of the virtual consoles; minors 1..63 are tty1..tty63.
constexpr unsigned kTtyMajor = 4;
constexpr unsigned kLastConsole = 63;

// Bit n counts from the low bit of byte n / 8: KEY_A, number 30, is bit 6 of byte 3.
bool BitSet(const unsigned char* bits, int n) { return (bits[n / 8] >> (n % 8)) & 1; }

class EvdevReader final : public EventRecordReader {
 public:
  EvdevReader(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  // The reader owns the descriptor, so copying is deleted: a second close could hit a number
  // already in use for something else.
  ~EvdevReader() override { close(fd_); }
  EvdevReader(const EvdevReader&) = delete;
  EvdevReader& operator=(const EvdevReader&) = delete;

  const std::string& Path() const override { return path_; }
  int Read(input_event* records, int max) override {
    if (max <= 0) return 0;
    const ssize_t n = read(fd_, records, sizeof(input_event) * static_cast<std::size_t>(max));
    // An empty queue or an interrupting signal counts as no records; any other error, such as an
    // unplugged device, gives -1, on which InputDeviceKeys::Poll drops the device.
    if (n < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
    return static_cast<int>(static_cast<std::size_t>(n) / sizeof(input_event));
  }
  bool KeyState(KeyStateBits& bits) override {
    // Cleared first, so bytes the kernel leaves unfilled read as keys that are up.
    bits.fill(0);
    return ioctl(fd_, EVIOCGKEY(bits.size()), bits.data()) >= 0;
  }
  int Descriptor() const override { return fd_; }

 private:
  int fd_;
  std::string path_;
};

bool HasKeys(int fd) {
  // One bit per event type, rounded up to whole bytes: EV_MAX is 31, so (31 + 8) / 8 gives 4 bytes
  // for types 0 to 31.
  unsigned char types[(EV_MAX + 8) / 8] = {};
  return ioctl(fd, EVIOCGBIT(0, sizeof types), types) >= 0 && BitSet(types, EV_KEY);
}

// A keyboard has the letters; a power button or a mouse with a few keys has not.
bool IsKeyboard(int fd) {
  if (!HasKeys(fd)) return false;
  unsigned char keys[KEY_CNT / 8] = {};
  if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) < 0) return false;
  constexpr int kLetters[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                              KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                              KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
  return std::all_of(std::begin(kLetters), std::end(kLetters), [&](int key) { return BitSet(keys, key); });
}

std::string DeviceName(int fd) {
  char name[256] = {};
  // The last byte is held back and stays zero, so a long name is still terminated.
  if (ioctl(fd, EVIOCGNAME(sizeof name - 1), name) < 0) return {};
  return name;
}

// O_NONBLOCK is what lets Read return at once with nothing waiting; O_CLOEXEC keeps the descriptor
// out of programs started from this one.
int OpenDevice(const std::string& path) { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

// /dev/input/event* in the order of their numbers.
std::vector<std::string> EventDevicePaths() {
  // Sorting on the number puts event2 before event10, which sorting on the text would not.
  std::vector<std::pair<long, std::string>> found;
  if (DIR* dir = opendir("/dev/input")) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strncmp(entry->d_name, "event", 5) != 0) continue;
      char* end = nullptr;
      const long number = std::strtol(entry->d_name + 5, &end, 10);
      // Skips a name with no digits after "event" or with anything behind them.
      if (end == entry->d_name + 5 || *end != 0) continue;
      found.emplace_back(number, std::string("/dev/input/") + entry->d_name);
    }
    closedir(dir);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& [number, path] : found) paths.push_back(std::move(path));
  return paths;
}

}  // namespace

LinuxInputDevices::LinuxInputDevices(std::string device, bool any_terminal)
    : device_(std::move(device)), any_terminal_(any_terminal) {
  tty_fd_ = open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  struct stat info {};
  if (tty_fd_ >= 0 && fstat(tty_fd_, &info) == 0 && S_ISCHR(info.st_mode) && major(info.st_rdev) == kTtyMajor &&
      minor(info.st_rdev) >= 1 && minor(info.st_rdev) <= kLastConsole)
    console_number_ = static_cast<int>(minor(info.st_rdev));
}

LinuxInputDevices::~LinuxInputDevices() {
  if (tty_fd_ >= 0) close(tty_fd_);
}

EventRecordReaders LinuxInputDevices::OpenKeyboards() {
  EventRecordReaders readers;
  if (!Usable()) return readers;
  const bool by_path = device_.find('/') != std::string::npos;
  if (by_path) {
    const int fd = OpenDevice(device_);
    // A device given by its path needs keys of some kind, but not the whole alphabet.
    if (fd >= 0 && HasKeys(fd)) readers.push_back(std::make_unique<EvdevReader>(fd, device_));
    else if (fd >= 0) close(fd);
    return readers;
  }
  for (const std::string& path : EventDevicePaths()) {
    const int fd = OpenDevice(path);
    // A device that cannot be opened, for instance for lack of permission, does not stop the
    // others.
    if (fd < 0) continue;
    // A name must match exactly, and several devices with the same name are all opened.
    const bool wanted = device_.empty() ? IsKeyboard(fd) : (HasKeys(fd) && DeviceName(fd) == device_);
    if (wanted) readers.push_back(std::make_unique<EvdevReader>(fd, path));
    else close(fd);
  }
  return readers;
}

bool LinuxInputDevices::ReadingAllowed() {
  if (any_terminal_) return true;
  if (console_number_ == 0) return false;
  vt_stat state{};
  // Asked afresh on each call, so a console switch shows at the next poll; a failed query counts
  // as not allowed.
  return ioctl(tty_fd_, VT_GETSTATE, &state) >= 0 && state.v_active == console_number_;
}

void LinuxInputDevices::WaitForRecords(const std::vector<const EventRecordReader*>& readers, int max_ms) {
  std::vector<pollfd> waits;
  for (const EventRecordReader* reader : readers)
    if (reader->Descriptor() >= 0) waits.push_back({reader->Descriptor(), POLLIN, 0});
  // With no readers this is a plain sleep, which InputDeviceKeys::Wait relies on once every device
  // is gone. A negative time would make poll wait without limit, hence the floor of 0.
  poll(waits.data(), waits.size(), std::max(max_ms, 0));
}

}  // namespace moltrane
