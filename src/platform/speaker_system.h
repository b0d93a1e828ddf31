#pragma once
// The system calls of the console speaker, behind one interface so the requests it makes and
// its fall-backs can be tested without a console. Failures return -errno.
#include <cstddef>

namespace moltrane {

class SpeakerSystemCalls {
 public:
  virtual ~SpeakerSystemCalls() = default;
  // open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC): a descriptor or -errno. Never
  // blocking: a terminal held by flow control drops a bell instead of stopping the machine.
  virtual int Open(const char* path) = 0;
  virtual void Close(int fd) = 0;
  // ioctl(fd, request, arg) with an argument passed by value: 0 or -errno.
  virtual int Ioctl(int fd, unsigned long request, unsigned long arg) = 0;
  // write(fd, data, size): the bytes written or -errno.
  virtual long Write(int fd, const void* data, std::size_t size) = 0;
};

SpeakerSystemCalls& LinuxSpeakerSystemCalls();

}  // namespace moltrane
