/*
 * Appends one record to a file with POSIX calls and turns a failure to open, write or close into a
 * message and a Problem result.
 */
#include "report/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace moltrane {

ResultCode AppendLineToFile(const std::string& file_name, std::string_view line,
                            ProblemText& problem) {
  int fd = ::open(file_name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(file_name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  }
  if (fd < 0) {
    problem.Set("Unable to access this file:|" + file_name);
    return ResultCode::Problem;
  }
  std::string record(line);
  record.append("\r\n");
  bool ok = true;
  std::size_t done = 0;
  while (done < record.size()) {
    // A write may take only part of the record, so the next one starts at done; EINTR just repeats
    // the call.
    ssize_t n = ::write(fd, record.data() + done, record.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // close can still report a write error, so it counts too.
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    problem.Set("Unable to write to this file:|" + file_name);
    return ResultCode::Problem;
  }
  return ResultCode::Ok;
}

}  // namespace moltrane
