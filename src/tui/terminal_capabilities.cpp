/*
 * Looks up a terminal type in the terminfo database and copies what it offers into a
 * TerminalCapabilities that stays valid after the database entry is freed. Each string passes
 * through StringCapability, which turns an absent one into an empty string, so an empty field
 * means the terminal cannot do it. Expand is applied later, to a kept string, each time its
 * parameters are known.
 */
#include "tui/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

// term.h names every capability with a macro; these collide with the fields.
#undef bell
#undef clear
#undef cursor_address
#undef cursor_invisible
#undef cursor_normal

namespace moltrane {

namespace {

std::string StringCapability(const char* name) {
  char* value = tigetstr(name);
  // tigetstr answers -1 for a name that is no string capability and null for one the entry lacks.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

}  // namespace

std::optional<TerminalCapabilities> LoadCapabilities(const std::string& term, std::string& problem) {
  // With somewhere to put its error code, setupterm returns on failure instead of printing a
  // message and ending the program.
  int error = 0;
  // The database only: no file descriptor, so nothing is written to the terminal or changed.
  if (setupterm(term.c_str(), -1, &error) != OK) {
    problem = "The terminal type \"" + term + "\" is not known here.";
    return std::nullopt;
  }
  TerminalCapabilities caps;
  caps.name = term;
  caps.enter_screen = StringCapability("smcup");
  caps.exit_screen = StringCapability("rmcup");
  caps.clear = StringCapability("clear");
  caps.cursor_address = StringCapability("cup");
  caps.cursor_invisible = StringCapability("civis");
  caps.cursor_normal = StringCapability("cnorm");
  caps.attributes_off = StringCapability("sgr0");
  caps.bold = StringCapability("bold");
  caps.reverse = StringCapability("rev");
  caps.foreground = StringCapability("setaf");
  caps.background = StringCapability("setab");
  caps.enter_line_drawing = StringCapability("smacs");
  caps.exit_line_drawing = StringCapability("rmacs");
  caps.line_drawing_chars = StringCapability("acsc");
  caps.wrap_off = StringCapability("rmam");
  caps.wrap_on = StringCapability("smam");
  caps.bell = StringCapability("bel");
  const int colours = tigetnum("colors");
  // A negative count (capability absent) becomes 0, as does any count without a string to select a
  // foreground.
  caps.colours = colours > 0 && !caps.foreground.empty() ? colours : 0;
  caps.mouse = !StringCapability("kmous").empty();
  // Freed before the check below, so that both ways out release the entry.
  del_curterm(cur_term);
  if (caps.cursor_address.empty() || caps.clear.empty()) {
    problem = "The terminal type \"" + term + "\" cannot place the cursor.";
    return std::nullopt;
  }
  return caps;
}

std::string Expand(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  // tiparm's result lies in a buffer the library reuses; returning a std::string copies it.
  const char* text = tiparm(capability.c_str(), first, second);
  return text != nullptr ? text : std::string{};
}

}  // namespace moltrane
