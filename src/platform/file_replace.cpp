#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace moltrane {

namespace {

std::string ErrnoText(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is durable only once the folder entry is on disk. Some file systems refuse fsync
// on a folder; the file content itself is already safe then, so that is not an error.
void SyncFolder(const std::string& path) {
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

}  // namespace

bool ReplaceFileContent(const std::string& path, std::string_view content,
                        std::string& error_text) {
  mode_t mode = 0644;
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) mode = (old.st_mode & 07777) | S_IWUSR;

  // One fixed name beside the file: a write cut short leaves at most this one stray file, and
  // the next write reuses it. O_NOFOLLOW keeps a planted link from redirecting the write.
  const std::string temp = path + ".tmp";
  const int fd =
      ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_text = ErrnoText("cannot create a file beside " + path, errno);
    return false;
  }
  bool ok = WriteAll(fd, content);
  int error = ok ? 0 : errno;
  if (ok && ::fchmod(fd, mode) != 0) {
    ok = false;
    error = errno;
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error_text = ErrnoText("cannot write " + path, error);
    return false;
  }
  SyncFolder(path);
  return true;
}

bool MakeBackupCopy(const std::string& path, const std::string& backup, std::string& error_text) {
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
    error_text = ErrnoText("cannot delete " + backup, errno);
    // Go on: the rename over it below may still succeed.
  }
  if (::link(path.c_str(), backup.c_str()) == 0) {
    SyncFolder(backup);
    return true;
  }
  if (errno == ENOENT) {
    error_text = ErrnoText("cannot back up " + path, errno);
    return false;
  }
  std::string content;
  if (!ReadWholeFile(path, content, error_text)) return false;
  return ReplaceFileContent(backup, content, error_text);
}

bool ReadWholeFile(const std::string& path, std::string& content, std::string& error_text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_text = ErrnoText("cannot open " + path, errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    error_text = ErrnoText("cannot read " + path, EISDIR);
    return false;
  }
  content.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      error_text = ErrnoText("cannot read " + path, error);
      return false;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace moltrane
