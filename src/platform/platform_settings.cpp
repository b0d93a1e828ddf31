/*
 * Turns the register backend setting into its configuration text and back.
 */
#include "platform/platform_settings.h"

#include <cctype>

namespace moltrane {

const char* PortBackendName(PortBackend backend) {
  switch (backend) {
    case PortBackend::Ppdev: return "ppdev";
    case PortBackend::Direct: return "Direct";
    case PortBackend::Simulated: break;
  }
  return "Simulated";
}

// On an unknown text `backend` keeps its value.
bool ParsePortBackend(const std::string& text, PortBackend& backend) {
  std::string lower;
  for (char c : text) {
    // Blanks are dropped wherever they stand, so " SIM " becomes "sim"; the unsigned cast keeps
    // tolower defined for bytes above 127.
    if (c != ' ') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (lower == "simulated" || lower == "sim") backend = PortBackend::Simulated;
  else if (lower == "ppdev") backend = PortBackend::Ppdev;
  else if (lower == "direct") backend = PortBackend::Direct;
  else return false;
  return true;
}

}  // namespace moltrane
