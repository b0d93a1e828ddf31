#pragma once
// The system calls the hardware port backends use, behind one interface so their mapping of
// registers to calls and their error paths can be tested without a port or root rights.
// Failures return -errno.
#include <cstdint>

namespace moltrane {

class PortSystemCalls {
 public:
  virtual ~PortSystemCalls() = default;
  // open(path, O_RDWR | O_CLOEXEC): a descriptor or -errno.
  virtual int Open(const char* path) = 0;
  virtual void Close(int fd) = 0;
  // ioctl(fd, request, arg): 0 or -errno.
  virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
  // ioperm(from, count, on): 0 or -errno.
  virtual int Ioperm(unsigned long from, unsigned long count, bool on) = 0;
  virtual std::uint8_t InByte(std::uint16_t address) = 0;
  virtual void OutByte(std::uint16_t address, std::uint8_t value) = 0;
};

// The real calls. Port instructions exist only on x86; elsewhere Ioperm fails with -ENOSYS.
PortSystemCalls& LinuxPortSystemCalls();

}  // namespace moltrane
