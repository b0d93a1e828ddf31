#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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

bool FinalTarget(const std::string& path, std::string& target, std::string& error_text) {
  // As many links as the system itself follows in one name (its own loop limit).
  constexpr int kMaxLinks = 40;
  target = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::string next(PATH_MAX, '\0');
    const ssize_t n = ::readlink(target.c_str(), next.data(), next.size());
    if (n < 0 || static_cast<std::size_t>(n) == next.size()) {
      error_text = ErrnoText("cannot follow " + target, n < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    next.resize(static_cast<std::size_t>(n));
    if (next.empty() || next[0] != '/') next = FolderOf(target) + "/" + next;
    target = next;
  }
  error_text = ErrnoText("cannot follow " + path, ELOOP);
  return false;
}

bool ReplaceFileContent(const std::string& path, std::string_view content,
                        std::string& error_text) {
  std::string target;
  if (!FinalTarget(path, target, error_text)) return false;
  mode_t mode = 0644;
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed) mode = (old.st_mode & 07777) | S_IWUSR;

  // One fixed name beside the file: a write cut short leaves at most this one stray file, and
  // the next write reuses it. O_NOFOLLOW keeps a planted link from redirecting the write.
  const std::string temp = target + ".tmp";
  const int fd =
      ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_text = ErrnoText("cannot create a file beside " + target, errno);
    return false;
  }
  bool ok = WriteAll(fd, content);
  int error = ok ? 0 : errno;
  // The owner first: a change of owner may clear the set-id bits that the mode then restores.
  // A process that may not give the file away (not root) still keeps the group where it can;
  // the content matters more than the owner, so neither failure stops the rewrite.
  if (ok && existed && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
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
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error_text = ErrnoText("cannot write " + target, error);
    return false;
  }
  SyncFolder(target);
  return true;
}

bool MakeBackupCopy(const std::string& path, const std::string& backup, std::string& error_text) {
  std::string source, copy;
  if (!FinalTarget(path, source, error_text) || !FinalTarget(backup, copy, error_text)) return false;
  // A backup name that leads to the file itself: deleting the backup would delete the file.
  struct stat a {}, b {};
  if (::stat(source.c_str(), &a) == 0 && ::stat(copy.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
      a.st_ino == b.st_ino) {
    error_text = "cannot back up " + path + ": " + backup + " is the same file";
    return false;
  }
  if (::unlink(copy.c_str()) != 0 && errno != ENOENT) {
    error_text = ErrnoText("cannot delete " + copy, errno);
    // Go on: the rename over it below may still succeed.
  }
  // A hard link holds the old content: the rewrite renames a new file over the name and leaves
  // this one alone.
  if (::link(source.c_str(), copy.c_str()) == 0) {
    SyncFolder(copy);
    return true;
  }
  if (errno == ENOENT) {
    error_text = ErrnoText("cannot back up " + path, errno);
    return false;
  }
  std::string content;
  if (!ReadWholeFile(source, content, error_text)) return false;
  return ReplaceFileContent(copy, content, error_text);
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
