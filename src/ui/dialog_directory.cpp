/*
 * Scans the working directory on disk at each call, so a directory that is missing, unreadable or
 * without files falls back to the program's own directory with no error raised.
 */
#include "ui/dialog_directory.h"

#include <filesystem>
#include <system_error>

namespace moltrane {

namespace {

bool HoldsFiles(const std::string& directory) {
  std::error_code error;
  std::filesystem::directory_iterator it(directory, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    // Subdirectories do not count as files.
    if (it->is_regular_file(error)) return true;
  }
  return false;
}

}  // namespace

std::string DialogDirectory(const MachineConfig& config) {
  const std::string& working = config.Working.ListDir;
  if (!working.empty() && std::filesystem::path(working).is_absolute() && HoldsFiles(working)) return working;
  return config.ProgramDirectory;
}

}  // namespace moltrane
