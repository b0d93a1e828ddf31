/*
 * Makes file names absolute against the directory that is current at the call, so it has to run
 * before that directory changes.
 */
#include "config/absolute_names.h"

#include <filesystem>
#include <system_error>

namespace moltrane {

std::string AbsoluteName(const std::string& name) {
  if (name.empty()) return name;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  // With /home/op current, ../cfg/./a.ini becomes /home/cfg/a.ini; on an error the name stays as
  // given.
  return error ? name : absolute.lexically_normal().string();
}

void MakeHeldNamesAbsolute(MachineConfig& config) {
  config.ConfigFileName = AbsoluteName(config.ConfigFileName);
  config.ToolFilePath = AbsoluteName(config.ToolFilePath);
  config.Working.ToolFilePath = AbsoluteName(config.Working.ToolFilePath);
}

}  // namespace moltrane
