/*
 * Forwards the console speaker's requests to the kernel, turning a failed open, ioctl or write
 * into a negative errno.
 */
#include "platform/speaker_system.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace moltrane {

namespace {
class LinuxCalls final : public SpeakerSystemCalls {
 public:
  int Open(const char* path) override {
    // O_NOCTTY keeps the open from acquiring a controlling terminal; O_CLOEXEC closes the
    // descriptor when a child executes another program.
    const int fd = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
  }
  void Close(int fd) override { close(fd); }
  int Ioctl(int fd, unsigned long request, unsigned long arg) override {
    return ioctl(fd, request, arg) == 0 ? 0 : -errno;
  }
  long Write(int fd, const void* data, std::size_t size) override {
    const ssize_t n = write(fd, data, size);
    // With O_NONBLOCK, a full terminal yields -EAGAIN instead of waiting.
    return n >= 0 ? static_cast<long>(n) : -errno;
  }
};
}  // namespace

SpeakerSystemCalls& LinuxSpeakerSystemCalls() {
  static LinuxCalls calls;  // stateless: the one system there is
  return calls;
}

}  // namespace moltrane
