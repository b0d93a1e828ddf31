#pragma once
// A program as run control and program flow see it, whatever holds its text: the line to run
// next with its number, advancing, going back to the program start, going to a line. A file
// from disk is read forward only (going back resets it and reads on); a program in memory (the
// edit window's text, a test's lines) moves freely. Both apply the program-start marker rule on
// a reset: a first line "{qorvex3.0}" starts the program after the line "{Program Start}".
#include <cstdint>
#include <string>
#include <string_view>

namespace moltrane {

enum class SourceReset : std::uint8_t {
  Ready,           // the line to run next is the program start
  Failed,          // the text could not be read from its start again; ProblemText says why
  NoProgramStart,  // the start marker line is missing; ProblemText says so
};

// How jumps, calls and returns find their lines in a program.
enum class FlowRules : std::uint8_t {
  LineNumbers,  // the return stack holds calling line numbers; a search resets and reads on
  EditWindow,   // the return stack holds the calling line's N number; every line is at hand
};

class ProgramSource {
 public:
  virtual ~ProgramSource() = default;

  // Number and text of the line to run next; the text is empty at the end.
  virtual std::int32_t CurrentLine() const = 0;
  virtual const std::string& CurrentText() const = 0;
  // The same text for a caller done with it before the source moves on (run control hands it
  // to the parser): a source may show it where it lies and so spare a copy.
  virtual std::string_view CurrentView() const { return CurrentText(); }
  // At or past the end of the text, or after a read failure: nothing more can run.
  virtual bool AtEnd() const = 0;
  // A read of the text failed; cleared by a successful reset.
  virtual bool ReadFailed() const = 0;
  virtual void Advance() = 0;
  // Back to the program start, with the marker rule; ProblemText holds the message of a failure.
  virtual SourceReset Reset() = 0;
  // Resets first when `line` lies behind; stops early at the end or on a read failure.
  virtual void GoToLine(std::int32_t line) = 0;
  // False for a program read from standard input: it cannot go back, so it cannot jump.
  virtual bool Rereadable() const = 0;
  // The name the operator knows the program by (a file name).
  virtual const std::string& Name() const = 0;
  virtual FlowRules Rules() const { return FlowRules::LineNumbers; }
  // Any line by its number, for a program held whole in memory, so a search can read the text
  // without moving the program counter; null beyond the text and for a program read forward.
  virtual const std::string* LineText(std::int32_t /*line*/) const { return nullptr; }

  // Set by program flow when it has put the line that must run next in place: run control
  // then does not advance past it.
  bool jumped_flag = false;
};

// The text without leading and trailing blanks, compared without regard to case.
bool SameMarker(const std::string& line, const char* marker);

inline constexpr const char* kLegacyMarker = "{qorvex3.0}";
inline constexpr const char* kProgramStartMarker = "{Program Start}";

}  // namespace moltrane
