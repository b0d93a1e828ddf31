#include "tui/key_decoder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tui/cp437.h"
#include "tui/key_sequences.h"

namespace moltrane {

namespace {

constexpr char kEscByte = 0x1B;
// A control sequence longer than this is garbage, not a key still arriving.
constexpr std::size_t kLongestSequence = 32;

// What the bytes at the front of the input are.
struct Parsed {
  enum class Kind : std::uint8_t {
    More,     // the start of something: more bytes are needed
    Key,
    Mouse,    // a report of the left or right button
    Ignored,  // read and dropped: other mouse reports, characters with no code
    Unknown,  // an escape sequence that is no known key (or a partial one that timed out)
  };
  Kind kind = Kind::More;
  std::size_t length = 0;
  KeyEvent key;
  MouseEvent mouse;
  bool x10_release = false;  // an X10 release report: the button is the one last pressed
};

Parsed More() { return {}; }
Parsed Of(Parsed::Kind kind, std::size_t length) {
  Parsed p;
  p.kind = kind;
  p.length = length;
  return p;
}
Parsed KeyOf(KeyEvent key, std::size_t length) {
  Parsed p = Of(Parsed::Kind::Key, length);
  p.key = key;
  return p;
}
// Input that has stopped coming before it was complete.
Parsed Incomplete(std::string_view bytes, bool final) {
  return final ? Of(Parsed::Kind::Unknown, bytes.size()) : More();
}

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4 (+ Meta 8, taken as Alt).
std::uint8_t ModifiersOf(int parameter) {
  if (parameter <= 1) return 0;
  const int bits = parameter - 1;
  std::uint8_t m = 0;
  if (bits & 1) m |= modifier::kShift;
  if (bits & (2 | 8)) m |= modifier::kAlt;
  if (bits & 4) m |= modifier::kCtrl;
  return m;
}

// Numbers separated by ";" (an empty one is 0).
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers(1, 0);
  for (char c : text) {
    if (c == ';') numbers.push_back(0);
    else if (c >= '0' && c <= '9') numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 100000);
  }
  return numbers;
}

Parsed Lookup(const std::string& plain, std::uint8_t modifiers, std::size_t length, TerminalFamily family) {
  for (const KeySequence& row : KeySequences()) {
    if (row.bytes != plain || (row.families & static_cast<std::uint8_t>(family)) == 0) continue;
    return KeyOf(WithModifiers(row.key, static_cast<std::uint8_t>(row.modifiers | modifiers)), length);
  }
  return Of(Parsed::Kind::Unknown, length);
}

Parsed MouseOf(MouseButton button, bool pressed, int column, int row, std::size_t length) {
  Parsed p = Of(Parsed::Kind::Mouse, length);
  p.mouse = MouseEvent{button, pressed, column, row};
  return p;
}

// ESC [ < b ; x ; y M (press) or m (release).
Parsed SgrMouse(std::string_view parameters, char final, std::size_t length) {
  const std::vector<int> n = Parameters(parameters.substr(1));
  if (n.size() != 3) return Of(Parsed::Kind::Ignored, length);
  const int b = n[0];
  // Wheel and motion reports, the middle button: nothing the program reads.
  if ((b & (32 | 64 | 128)) != 0 || (b & 3) == 1 || (b & 3) == 3) return Of(Parsed::Kind::Ignored, length);
  return MouseOf((b & 3) == 0 ? MouseButton::Left : MouseButton::Right, final == 'M', n[1], n[2], length);
}

// ESC [ M b x y, each byte 32 more than its value.
Parsed X10Mouse(std::string_view bytes) {
  const int b = static_cast<unsigned char>(bytes[3]) - 32;
  const int column = static_cast<unsigned char>(bytes[4]) - 32;
  const int row = static_cast<unsigned char>(bytes[5]) - 32;
  if ((b & (32 | 64 | 128)) != 0 || (b & 3) == 1) return Of(Parsed::Kind::Ignored, 6);
  Parsed p = MouseOf((b & 3) == 0 ? MouseButton::Left : MouseButton::Right, (b & 3) != 3, column, row, 6);
  p.x10_release = (b & 3) == 3;
  return p;
}

Parsed Csi(std::string_view bytes, bool final, TerminalFamily family) {
  // The Linux console's F1..F5: ESC [ [ A..E.
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() < 4) return Incomplete(bytes, final);
    return Lookup(std::string(bytes.substr(0, 4)), 0, 4, family);
  }
  if (bytes.size() >= 3 && bytes[2] == 'M') {
    if (bytes.size() < 6) return Incomplete(bytes, final);
    return X10Mouse(bytes);
  }
  std::size_t i = 2;
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
  const std::size_t parameters_end = i;
  while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
  if (i == bytes.size()) return i >= kLongestSequence ? Of(Parsed::Kind::Unknown, i) : Incomplete(bytes, final);
  const char last = bytes[i];
  // A byte that cannot end a sequence: what came so far is dropped, the byte read on its own.
  if (last < 0x40 || last > 0x7E) return Of(Parsed::Kind::Unknown, i);
  const std::size_t length = i + 1;
  const std::string_view parameters = bytes.substr(2, parameters_end - 2);
  if (!parameters.empty() && parameters[0] == '<') {
    if (last == 'M' || last == 'm') return SgrMouse(parameters, last, length);
    return Of(Parsed::Kind::Unknown, length);
  }
  if (parameters_end != i || (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')))
    return Of(Parsed::Kind::Unknown, length);  // private and intermediate forms: no keys
  const std::vector<int> n = Parameters(parameters);
  if (last != '~' && n[0] > 1) return Of(Parsed::Kind::Unknown, length);  // a key's letter comes with 1 or nothing
  const std::uint8_t modifiers = ModifiersOf(n.size() > 1 ? n[1] : 1);
  const std::string plain = last == '~' ? "\x1b[" + std::to_string(n[0]) + "~" : std::string("\x1b[") + last;
  return Lookup(plain, modifiers, length, family);
}

// ESC O x, with an old xterm's modifier digit before the x.
Parsed Ss3(std::string_view bytes, bool final, TerminalFamily family) {
  std::size_t i = 2;
  int parameter = 0;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i < 4) parameter = parameter * 10 + (bytes[i++] - '0');
  if (i == bytes.size()) return Incomplete(bytes, final);
  const char last = bytes[i];
  if (last < 0x40 || last > 0x7E) return Of(Parsed::Kind::Unknown, i);
  return Lookup(std::string("\x1bO") + last, ModifiersOf(parameter), i + 1, family);
}

// One character that does not start with Esc: an ASCII byte or a UTF-8 (or, in another locale,
// Latin-1) character shown by a code page 437 code.
Parsed Character(std::string_view bytes, bool final, bool utf8) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return KeyOf(ByteKey(lead), 1);
  char32_t glyph = lead;
  std::size_t length = 1;
  if (utf8) {
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead >= 0xF8) return Of(Parsed::Kind::Ignored, 1);
    glyph = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      if (k >= bytes.size()) return final ? Of(Parsed::Kind::Ignored, bytes.size()) : More();
      const auto next = static_cast<unsigned char>(bytes[k]);
      if ((next & 0xC0) != 0x80) return Of(Parsed::Kind::Ignored, k);
      glyph = (glyph << 6) | (next & 0x3F);
    }
  }
  const std::optional<std::uint8_t> code = UnicodeToCp437(glyph);
  if (!code || *code < 0x80) return Of(Parsed::Kind::Ignored, length);
  return KeyOf(KeyEvent{*code, 0}, length);
}

Parsed ParseFront(std::string_view bytes, bool final, TerminalFamily family, bool utf8) {
  if (bytes[0] != kEscByte) return Character(bytes, final, utf8);
  if (bytes.size() == 1) return final ? KeyOf(ByteKey(0x1B), 1) : More();
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second == '[') return Csi(bytes, final, family);
  if (second == 'O') {
    // ESC O alone is Alt+O once nothing follows.
    if (bytes.size() == 2 && final) return KeyOf(AltKey(ByteKey('O')), 2);
    return Ss3(bytes, final, family);
  }
  if (second == kEscByte) {
    // Alt with a key that is itself a sequence; otherwise the first Esc is a key of its own.
    const Parsed rest = ParseFront(bytes.substr(1), final, family, utf8);
    if (rest.kind == Parsed::Kind::More) return More();
    if (rest.kind == Parsed::Kind::Key && rest.length > 1) return KeyOf(AltKey(rest.key), rest.length + 1);
    return KeyOf(ByteKey(0x1B), 1);
  }
  if (second >= 0x80) return KeyOf(ByteKey(0x1B), 1);
  return KeyOf(AltKey(ByteKey(second)), 2);
}

// The start of a mouse report: whatever follows, it is no key.
bool MouseReportStart(std::string_view bytes) {
  return bytes.size() >= 3 && bytes[0] == kEscByte && bytes[1] == '[' && (bytes[2] == '<' || bytes[2] == 'M');
}

}  // namespace

TerminalFamily FamilyOfTerm(std::string_view term) {
  if (term.starts_with("linux")) return TerminalFamily::LinuxConsole;
  if (term.starts_with("tmux") || term.starts_with("screen")) return TerminalFamily::Tmux;
  return TerminalFamily::Xterm;
}

void KeyDecoder::Feed(std::string_view bytes, std::uint64_t now_ms) {
  buffer_.append(bytes);
  arrived_ms_.insert(arrived_ms_.end(), bytes.size(), now_ms);
}

std::optional<Event> KeyDecoder::Next(std::uint64_t now_ms, bool poll) {
  const Event esc = Event::Of(ByteKey(0x1B));
  while (!buffer_.empty()) {
    // The front sequence ends before the first byte that came a whole delay after the one
    // before it; it is final once such a byte is there or the delay has passed.
    std::size_t end = 1;
    while (end < buffer_.size() && arrived_ms_[end] < arrived_ms_[end - 1] + kEscapeDelayMs) ++end;
    const bool final = end < buffer_.size() || now_ms >= arrived_ms_[end - 1] + kEscapeDelayMs;
    const Parsed parsed = ParseFront(std::string_view(buffer_).substr(0, end), final, family_, utf8_);
    if (parsed.kind == Parsed::Kind::More) {
      if (poll && buffer_[0] == kEscByte && !front_reported_ && !MouseReportStart(buffer_)) {
        front_reported_ = true;
        return esc;
      }
      return std::nullopt;
    }
    const bool began_with_esc = buffer_[0] == kEscByte;
    const bool reported = front_reported_;
    front_reported_ = false;
    const std::size_t length = std::max<std::size_t>(parsed.length, 1);
    buffer_.erase(0, length);
    arrived_ms_.erase(arrived_ms_.begin(), arrived_ms_.begin() + static_cast<std::ptrdiff_t>(length));
    if (reported) continue;  // a poll took it as Esc already
    switch (parsed.kind) {
      case Parsed::Kind::Key: return Event::Of(parsed.key);
      case Parsed::Kind::Mouse: {
        MouseEvent mouse = parsed.mouse;
        if (parsed.x10_release) {
          if (!x10_pressed_) continue;
          mouse.button = *x10_pressed_;
          x10_pressed_.reset();
        } else if (mouse.pressed) {
          x10_pressed_ = mouse.button;
        }
        return Event::Of(mouse);
      }
      case Parsed::Kind::Unknown:
        if (poll && began_with_esc) return esc;
        continue;
      case Parsed::Kind::Ignored:
      case Parsed::Kind::More: continue;
    }
  }
  return std::nullopt;
}

int KeyDecoder::MsUntilDue(std::uint64_t now_ms) const {
  if (buffer_.empty()) return -1;
  const std::uint64_t due = arrived_ms_.back() + kEscapeDelayMs;
  return due > now_ms ? static_cast<int>(due - now_ms) : 0;
}

}  // namespace moltrane
