#pragma once
#include <string>

#include "platform/wall_clock.h"

namespace moltrane {

inline const char* const kJobLogFile = "joblog.txt";

// One line of the job log: file name, run time in seconds, end date and time. A run from disk
// separates the name with ": ", a run from an edit window with ":". A drive letter is dropped.
std::string JobLogLine(const std::string& file_name, bool from_disk, double run_seconds,
                       const DateTime& ended);

}  // namespace moltrane
