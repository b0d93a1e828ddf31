/*
 * Forwards the port system calls to Linux and turns the -1 and errno convention into a negative
 * error in the return value, so callers need not read errno. On processors other than x86 the port
 * instructions are replaced by stubs.
 */
#include "platform/port_system.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define MOLTRANE_HAS_PORT_IO 1
#endif

namespace moltrane {

namespace {
class LinuxCalls final : public PortSystemCalls {
 public:
  int Open(const char* path) override {
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
  }
  void Close(int fd) override { close(fd); }
  int Ioctl(int fd, unsigned long request, void* arg) override {
    return ioctl(fd, request, arg) == 0 ? 0 : -errno;
  }
#ifdef MOLTRANE_HAS_PORT_IO
  int Ioperm(unsigned long from, unsigned long count, bool on) override {
    return ioperm(from, count, on ? 1 : 0) == 0 ? 0 : -errno;
  }
  std::uint8_t InByte(std::uint16_t address) override { return inb(address); }
  // outb takes the value first, the reverse of this interface's order.
  void OutByte(std::uint16_t address, std::uint8_t value) override { outb(value, address); }
#else
  int Ioperm(unsigned long, unsigned long, bool) override { return -ENOSYS; }
  // The same value an absent ppdev port reads as.
  std::uint8_t InByte(std::uint16_t) override { return 0xFF; }
  void OutByte(std::uint16_t, std::uint8_t) override {}
#endif
};
}  // namespace

PortSystemCalls& LinuxPortSystemCalls() {
  static LinuxCalls calls;  // stateless: the one system there is
  return calls;
}

}  // namespace moltrane
