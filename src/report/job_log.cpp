/*
 * Builds the text of one job log entry and leaves the writing to the caller.
 */
#include "report/job_log.h"

#include "report/time_text.h"

namespace moltrane {

std::string JobLogLine(const std::string& file_name, bool from_disk, double run_seconds,
                       const DateTime& ended) {
  std::string line = file_name;
  line += from_disk ? ": " : ":";
  std::string seconds = SecondsText(run_seconds);
  // Leading blanks are cut; a text of nothing but blanks adds nothing.
  std::size_t first = seconds.find_first_not_of(' ');
  line += first == std::string::npos ? std::string() : seconds.substr(first);
  line += ":" + DateTimeText(ended);
  if (line.size() >= 2 && line[1] == ':') line.erase(0, 2);
  return line;
}

}  // namespace moltrane
