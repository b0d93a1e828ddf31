/*
 * Looks up a fixed table of tips by day number and hands back the lines for that day. The table is
 * built on the first call and serves every later one.
 */
#include "ui/tip_of_day.h"

#include <map>

namespace moltrane {

// Any int may be passed: a number without an entry, such as 11, 0 or 32, gives an empty list, so a
// caller has to allow for no lines at all. Day 7 gives two lines, the second keeping its leading
// blanks.
std::vector<std::string> TipOfTheDay(int day) {
  // Being static, the map is filled once and lives until the program ends; being const, it cannot
  // be altered by a call. Each entry holds one string per display line: day 20 has one, the others
  // two. Days 1, 2, 11 and 16 have no entry. Keys must be unique, since a map keeps only one of
  // two entries with the same day and the compiler need not complain. Figures in the texts, such
  // as 60 tool offsets, 120 seconds or 20 nested calls, are plain words tied to no constant, so a
  // change to such a limit has to be carried over by hand.
  static const std::map<int, std::vector<std::string>> kTips = {
      {3, {"To jog in exact increments from MDI, switch to incremental mode with G91",
           "and type a short move such as G00 X0.1; switch back with G90 before running."}},
      {4, {"An external quadrature encoder on the jog encoder inputs works as an",
           "electronic hand wheel: each detent moves the selected axis one increment."}},
      {5, {"Programs can keep values in user variables (#1 to #9999), ask the operator",
           "for them with ASK #n, show them with SAY #n and test them with IF."}},
      {6, {"In the editor, Ctrl-C copies the marked text, Ctrl-V pastes it and",
           "Ctrl-F finds a text."}},
      {7, {"The G77 cycle turns a profile in passes:",
           "  G77  Dest1  Dest2 I_infeed F_feed"}},
      {8, {"The G-code dialect is yours to set: the dwell letter and unit, the canned",
           "cycle letters, the arc centre mode and more are under Configure, Dialect."}},
      {9, {"Keep a standard tool offset file for each machine and load it at start-up",
           "with Load_Tooling, so every program finds the same offsets."}},
      {10, {"M21 and M22 open and close a collet or chuck; it must close or open",
            "within 120 seconds or the program stops."}},
      {12, {"Start each program with a safety block such as G90G94G80T0 so it never",
            "inherits a mode left by the program before it."}},
      {13, {"Subroutines: M98 calls the block named by the jump letter, M99 returns",
            "to the block after the call. Calls nest up to 20 deep."}},
      {14, {"With a turret index output configured, M06 pulses the turret for each",
            "tool position instead of asking for a manual change."}},
      {15, {"Keep backups of your configuration and part programs. Every load keeps",
            "the previous configuration file with the extension OLD."}},
      {17, {"Start with -TOOLS file to load a tool offset file, and with -QUICK",
            "to skip this pause."}},
      {18, {"A probe finds edges and hole centres: G31 moves until contact, G50",
            "records the point and G92 sets the position there."}},
      {19, {"Every program run adds a line to joblog.txt: file name, run time in",
            "seconds, then the date and the time the run ended."}},
      {20, {"Comments go in parentheses, or after a semicolon to the end of the line."}},
      {21, {"Raising the start speed of each axis towards what its motor can take",
            "from standstill shortens every acceleration."}},
      {22, {"To run a file hundreds of times without a prompt between parts, use",
            "the automated mode and give the number of parts."}},
      {23, {"Inverse-time feed (G93) gives each move a time instead of a speed:",
            "F is one over the minutes the move should take."}},
      {24, {"M03 and M04 start the spindle, M05 stops it, on two output pins; a",
            "spindle index input lets G33 cut threads in step with the spindle."}},
      {25, {"Wire an external emergency stop switch to the emergency stop input:",
            "it stops every move at once and asks before anything goes on."}},
      {26, {"Two coolant outputs: M07 switches coolant A on, M08 coolant B,",
            "and M09 switches both off."}},
      {27, {"A full circle needs only the centre: G02 or G03 with I, J or K and",
            "the end point equal to the start point."}},
      {28, {"With Block Delete on, the text after a slash (/) on a line is skipped:",
            "one program can hold optional operations."}},
      {29, {"A tooling file holds up to 60 tool offsets, and M06 can change tools",
            "in the middle of a file."}},
      {30, {"The part counter can be set to a serial number, so each part run",
            "counts on from it."}},
      {31, {"Work safely: keep hands clear of moving axes, wear eye protection and",
            "know where the emergency stop is before you press Start."}},
  };
  // find leaves the table as it is when the day is absent; the indexing operator would insert an
  // empty entry, and a const map does not offer it.
  auto it = kTips.find(day);
  // The end test has to come first, because the end iterator refers to no entry and must not be
  // dereferenced. A found tip is returned as a copy, so the caller may change its lines without
  // touching the table.
  return it == kTips.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace moltrane
