/*
 * Answers questions about single pins from a port's state without changing it: direction, level,
 * colour, and which pin a key or screen cell means. Direction decides which word the level is read
 * from, and both level and use decide the colour.
 */
#include "ui/port_monitor_pins.h"

#include <cstdlib>
#include <string_view>

#include "tui/text_screen.h"

namespace moltrane {

namespace {

using namespace colour;

constexpr std::int8_t kOutputUse = 2;
constexpr std::int8_t kInputUse = 1;

std::int8_t Use(const PortState& port, int pin) { return port.PinUse[static_cast<std::size_t>(pin)]; }

// Pins 11 to 17 are the shifted digits 1 to 7.
constexpr std::string_view kShiftedDigits = "!@#$%^&";

}  // namespace

bool IsDataPin(int pin) { return pin >= 2 && pin <= 9; }

bool PinIsOutput(const PortState& port, int pin) {
  // The range is tested first, since the pin number also indexes PinUse.
  if (pin < 1 || pin > kPinCount || OutputPinMask(pin) == 0) return false;
  return IsDataPin(pin) || std::abs(Use(port, pin)) == kOutputUse;
}

bool PinBitSet(const PortState& port, int pin) {
  if (pin < 1 || pin > kPinCount) return false;
  if (PinIsOutput(port, pin)) return (port.OutputImage & OutputPinMask(pin)) != 0;
  return (port.InputWord & InputPinMask(pin)) != 0;
}

std::uint8_t PinAttribute(const PortState& port, int pin, PinColourScheme scheme, bool ignore_contention) {
  const bool set = PinBitSet(port, pin);
  if (scheme == PinColourScheme::LogicLevels) return Attribute(kWhite, set ? kGreen : kBrown);
  std::int8_t use = Use(port, pin);
  // A negative use turns the background red. Ignoring contention drops the sign, so -2 is coloured
  // blue like 2.
  if (ignore_contention) use = static_cast<std::int8_t>(std::abs(use));
  const std::uint8_t background = use < 0 ? kRed : use == kOutputUse ? kBlue : use == kInputUse ? kCyan : kBrown;
  return Attribute(set ? kLightGreen : kWhite, background);
}

int PinOfKey(const KeyEvent& key) {
  if ((key.modifiers & (modifier::kAlt | modifier::kCtrl)) != 0) return 0;
  const char c = KeyChar(key.key);
  if (c >= '1' && c <= '9') return c - '0';
  if (c == '0') return 10;
  // The position gives the pin: "^" is at index 5, so it selects 16.
  const std::size_t shifted = kShiftedDigits.find(c);
  if (c != 0 && shifted != std::string_view::npos) return 11 + static_cast<int>(shifted);
  return 0;
}

int PinAtCell(int column, int row) {
  int pin = 0;
  // Each pin has four cells: on the top row columns 10 to 13 all give 3, on the bottom row 48 to
  // 51 give 14. The checks below reject results that belong to the other row, such as top column
  // 54, which also gives 14.
  if (row == kPinRowTop && column >= PinColumn(1)) pin = (column + 2) / 4;
  else if (row == kPinRowBottom && column <= PinColumn(14) + 3) pin = (107 - column) / 4;
  if (pin < 1 || pin > kHighestSelectablePin) return 0;
  if (column < PinColumn(pin) || column > PinColumn(pin) + 3) return 0;
  return pin;
}

}  // namespace moltrane
