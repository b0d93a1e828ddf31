#pragma once
// What a terminal can do and the control strings that do it, read once from the terminal's
// terminfo entry (the ncursesw library's database). Parameterised strings are kept in terminfo
// form and expanded where they are used.
#include <optional>
#include <string>

namespace moltrane {

struct TerminalCapabilities {
  std::string name;                                   // TERM
  std::string enter_screen, exit_screen;              // the alternate screen (smcup, rmcup)
  std::string clear;                                  // clear, cursor home
  std::string cursor_address;                         // cup: row, column from 0
  std::string cursor_invisible, cursor_normal;        // civis, cnorm
  std::string attributes_off, bold, reverse;          // sgr0, bold, rev
  std::string foreground, background;                 // setaf, setab: ANSI colour numbers
  std::string enter_line_drawing, exit_line_drawing;  // smacs, rmacs
  std::string line_drawing_chars;                     // acsc: pairs of VT100 letter and character
  std::string wrap_off, wrap_on;                      // rmam, smam
  std::string bell;
  int colours = 0;
  bool mouse = false;  // reports mouse buttons (kmous)
};

// The entry of `term`; none (with `problem` set) when the database does not know it or it
// cannot address the cursor.
std::optional<TerminalCapabilities> LoadCapabilities(const std::string& term, std::string& problem);

// A capability with its parameters filled in.
std::string Expand(const std::string& capability, int first, int second = 0);

}  // namespace moltrane
