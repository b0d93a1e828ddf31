#include "gcode/block_executor.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "gcode/block_words.h"
#include "gcode/code_tables.h"
#include "gcode/m_handlers.h"
#include "gcode/number_text.h"
#include "platform/keys.h"

namespace moltrane {

namespace {

constexpr std::size_t kLineDataLimit = 224;

void TraceEntry(ExecutorParts& parts) {
  if (!parts.reporter.trace_enabled) return;
  parts.reporter.Trace("");
  parts.reporter.Trace("Execute: Entry");
  const Block& block = parts.block;
  std::string data;
  bool recorded = block.word_count > 0;
  for (int n = 0; n < block.word_count && recorded; ++n) {
    if (n == block.word_count - 1 && data.size() >= kLineDataLimit) recorded = false;
    data += block.words[n].letter;
    data += block.words[n].Value();
  }
  parts.reporter.Trace(recorded ? "Line data: " + data : "No line data stored or unable to record.");
}

// Whether a handler's result ends the block. The disk run's stops (6 to 10) end it as the
// program ends do: they carry the operator's answer to the run, which must see them.
bool EndsBlock(ResultCode code, const MachineConfig& config) {
  switch (code) {
    case ResultCode::Ok:
    case ResultCode::Warning: return false;
    case ResultCode::Unimplemented: return config.General.StopOnIllegalCodes;
    default: return true;
  }
}

// The decimal text of a code, without a string of its own.
struct CodeDigits {
  explicit CodeDigits(std::int32_t code) : end(std::to_chars(digits, digits + sizeof digits, code).ptr) {}
  std::string_view Text() const { return {digits, static_cast<std::size_t>(end - digits)}; }
  char digits[12];
  char* end;
};

ResultCode Dispatch(ExecutorParts& parts, char letter, std::int32_t code) {
  parts.problem.Set(CodeDigits(code).Text());
  const CodeHandler handler = letter == 'M' ? MHandlerFor(code) : GHandlerFor(code);
  if (handler != nullptr) return handler(parts);
  parts.problem.Set(UnknownCodeText(letter, code));
  const UnknownCodeHook& hook =
      letter == 'M' ? parts.hooks.UnknownMCodeHook : parts.hooks.UnknownGCodeHook;
  return hook ? hook(code) : DefaultUnknownCode(parts.config);
}

// Only an F and an S (or nothing) left: the block sets the feed and the speed and moves nothing.
bool OnlyFeedAndSpeed(const Block& block) {
  // One F and one S are two words at most; most blocks have more, which settles it at once.
  if (block.word_count > 2) return false;
  int f = 0, s = 0;
  for (int n = 0; n < block.word_count; ++n) {
    const char letter = block.words[n].letter;
    if (letter == 'F') ++f;
    else if (letter == 'S') ++s;
    else return false;
  }
  return f <= 1 && s <= 1;
}

// Whether another G word follows the block's first one.
bool LaterGWord(const Block& block) {
  for (int n = WordIndex(block, 'G'); n < block.word_count; ++n) {
    if (LetterSlot(block.words[n].letter) == LetterSlot('G')) return true;
  }
  return false;
}

// Designators are ASCII letters; this needs no call into the C library per axis word.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool AxisConfigured(const MachineConfig& config, char letter) {
  for (int axis = 1; axis <= config.AxisCount(); ++axis) {
    const std::string& designator = config.Axis(axis).Designator;
    if (!designator.empty() && AsciiUpper(designator[0]) == letter) return true;
  }
  return false;
}

constexpr char kAxisLetters[] = {'X', 'Y', 'Z', 'A', 'B', 'C', 'U', 'V', 'W'};

// Whether every axis letter the block has a word of, in either case, names an axis of the
// machine: then none of its words can stop it. One walk over the axes answers for all the
// letters, where a look per word would walk them once for each.
bool AxisLettersAllConfigured(const ExecutorParts& parts) {
  std::uint32_t wanted = 0;
  for (const char letter : kAxisLetters) {
    if (HasWord(parts.block, letter)) wanted |= std::uint32_t{1} << LetterSlot(letter);
  }
  const MachineConfig& config = parts.config;
  for (int axis = 1; wanted != 0 && axis <= config.AxisCount(); ++axis) {
    const std::string& designator = config.Axis(axis).Designator;
    if (designator.empty()) continue;
    const int slot = LetterSlot(designator[0]);
    if (slot >= 0) wanted &= ~(std::uint32_t{1} << slot);
  }
  return wanted == 0;
}

// Whether `letter` is a parameter of one of the block's codes rather than an axis: the thread
// angle of G76, the dwell word of G04, the target word of a jump or call.
bool ParameterWord(const ExecutorParts& parts, char letter) {
  const Block& block = parts.block;
  auto has_code = [&block](char code_letter, std::int32_t code) {
    for (int n = 0; n < block.word_count; ++n) {
      if (block.words[n].letter == code_letter && RoundHalfEven(block.words[n].number) == code) return true;
    }
    return false;
  };
  const DialectConfig& dialect = parts.config.Dialect;
  auto dialect_letter = [](const std::string& text) {
    return text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  };
  if (letter == 'A' && has_code('G', 76)) return true;
  if (letter == dialect_letter(dialect.G04Letter) && has_code('G', 4)) return true;
  const char target = dialect.Jump_Target.empty() ? 'O' : dialect_letter(dialect.Jump_Target);
  return letter == target && (has_code('M', 97) || has_code('M', 98) || has_code('M', 60));
}

// With illegal codes stopping the program, a word for an axis the machine lacks stops the block
// before anything of it runs: a move would otherwise go without it. Only a block with a letter
// the machine lacks has its words looked at one by one, so the report names the first such word
// in the line's order.
ResultCode CheckAxisWords(ExecutorParts& parts) {
  if (!parts.config.General.StopOnIllegalCodes || AxisLettersAllConfigured(parts)) return ResultCode::Ok;
  const Block& block = parts.block;
  for (int n = 0; n < block.word_count; ++n) {
    const char letter = block.words[n].letter;
    switch (letter) {
      case 'X': case 'Y': case 'Z': case 'A': case 'B': case 'C': case 'U': case 'V': case 'W': break;
      default: continue;
    }
    if (AxisConfigured(parts.config, letter) || ParameterWord(parts, letter)) continue;
    parts.problem.Set(std::string("Axis ") + letter + " is not configured on this machine.");
    return ResultCode::Unimplemented;
  }
  return ResultCode::Ok;
}

}  // namespace

std::string UnknownCodeText(char letter, std::int32_t code) {
  return std::string(1, letter) + " word \"" + std::to_string(code) + "\" is not implemented or understood.";
}

ResultCode EmergencyStopConfirmation(ExecutorParts& parts) {
  const bool spindle_was_on = parts.modal.spindle_on;
  const bool clockwise = parts.modal.spindle_clockwise;
  const double speed = parts.modal.spindle_speed;
  SwitchSpindleOff(parts);
  const PauseChoice choice = parts.control.EmergencyStop();
  if (choice == PauseChoice::Abort || parts.shutdown.Requested()) {
    parts.problem.Set("User abort");
    return parts.control.RunWindow() ? ResultCode::Problem : ResultCode::Aborted;
  }
  if (spindle_was_on) SwitchSpindleOn(parts, clockwise);
  parts.modal.spindle_speed = speed;  // Continue takes up the cut as it was
  return ResultCode::Ok;
}

ResultCode ExecuteBlock(ExecutorParts& parts) {
  Block& block = parts.block;
  parts.problem.Clear();
  parts.op.BlockStarting();
  if (parts.op.KeyWaiting()) {
    const auto key = parts.op.ReadKey();
    if (key && *key == keys::kEsc) {
      if (ResultCode r = EmergencyStopConfirmation(parts); r != ResultCode::Ok) return r;
    }
  }
  // A dry run moves nothing and looks at no other input between blocks: it reads only the
  // emergency stop's register.
  const bool estop_enabled = parts.config.Line(io::kEmergencyStop).Enabled;
  bool estop = false;
  if (estop_enabled && parts.run.DryVerify()) {
    estop = parts.motion.ReadLineActive(io::kEmergencyStop);
  } else {
    parts.motion.ReadInputs();
    estop = estop_enabled && parts.motion.LineActive(io::kEmergencyStop);
  }
  if (estop) {
    if (ResultCode r = EmergencyStopConfirmation(parts); r != ResultCode::Ok) return r;
  }
  TraceEntry(parts);
  if (ResultCode r = CheckAxisWords(parts); r != ResultCode::Ok) return r;

  // A handler's warning lets the block go on; it is the block's result unless a later step
  // fails, so the run can show it.
  std::string warning;
  auto keep_warning = [&](ResultCode r) {
    if (r == ResultCode::Warning && warning.empty()) warning = parts.problem.Text();
  };
  auto finish = [&](ResultCode r) {
    if (r != ResultCode::Ok || warning.empty()) return r;
    parts.problem.Set(warning);
    return ResultCode::Warning;
  };

  while (HasWord(block, 'M')) {
    const ResultCode r = Dispatch(parts, 'M', WordInt(block, 'M'));
    if (EndsBlock(r, parts.config)) return r;
    keep_warning(r);
    DeleteWord(block, 'M');
    parts.op.RefreshStatus();
  }
  while (HasWord(block, 'T')) {
    OffsetParts offsets = parts.Offsets();
    const ResultCode r = SelectTool(WordInt(block, 'T'), offsets, parts.problem);
    DeleteWord(block, 'T');
    parts.op.RefreshStatus();
    if (r != ResultCode::Ok) return r;
  }
  if (HasWord(block, 'N')) DeleteWord(block, 'N');

  if (OnlyFeedAndSpeed(block)) {
    const ResultCode r = FeedWord(parts);
    return finish(r == ResultCode::Ok ? SpeedWord(parts) : r);
  }
  if (!HasWord(block, 'G')) AddWord(block, 'G', CodeDigits(parts.modal.RememberedGCode).Text());

  while (HasWord(block, 'G')) {
    const std::int32_t code = WordInt(block, 'G');
    const ResultCode r = Dispatch(parts, 'G', code);
    BringRotaryIntoRange(parts);
    if (EndsBlock(r, parts.config)) return r;
    keep_warning(r);
    if (code != 92 && code != 4) parts.modal.RememberedGCode = static_cast<std::int16_t>(code);
    // The last G word stays: nothing after the walk reads a G word, and a delete moves every word
    // after it up one place.
    const bool last = !LaterGWord(block);
    if (!last) DeleteWord(block, 'G');
    parts.op.RefreshStatus();
    if (last) break;
  }
  if (ResultCode r = SpeedWord(parts); r != ResultCode::Ok) return r;
  return finish(FeedWord(parts));
}

ResultCode DefaultUnknownCode(const MachineConfig& config) {
  return config.General.StopOnIllegalCodes ? ResultCode::Unimplemented : ResultCode::Ok;
}

void InstallDefaultCodeHooks(CodeHooks& hooks, const MachineConfig& config) {
  const MachineConfig* c = &config;
  hooks.UnknownMCodeHook = [c](std::int32_t) { return DefaultUnknownCode(*c); };
  hooks.UnknownGCodeHook = [c](std::int32_t) { return DefaultUnknownCode(*c); };
}

}  // namespace moltrane
