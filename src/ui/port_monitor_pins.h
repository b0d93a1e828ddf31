#pragma once
// What the port monitor shows of one connector pin and where: the pin's bit (the output image
// for outputs and the data pins, the input word otherwise), its colour in either scheme, its
// cell on the two pin rows, and the keys and cells that select the pins an operator may reach.
#include <cstdint>

#include "motion/port_bank.h"
#include "tui/events.h"

namespace moltrane {

enum class PinColourScheme : std::uint8_t { LogicLevels, PinUsage };

constexpr int kPinRowTop = 23;     // pins 1 to 13
constexpr int kPinRowBottom = 24;  // pins 14 to 25, right to left as on the connector
constexpr int kHighestSelectablePin = 17;

// The column where pin 1..25 starts (its number in three characters and a blank).
constexpr int PinColumn(int pin) { return pin <= 13 ? 4 * pin - 2 : 104 - 4 * pin; }
constexpr int PinRow(int pin) { return pin <= 13 ? kPinRowTop : kPinRowBottom; }

bool IsDataPin(int pin);
bool PinBitSet(const PortState& port, int pin);
// The operator may toggle a data pin and a pin the configuration drives as an output.
bool PinIsOutput(const PortState& port, int pin);
std::uint8_t PinAttribute(const PortState& port, int pin, PinColourScheme scheme, bool ignore_contention);

// The pin 1..17 a key selects (digits, then the shifted digits of a US keyboard); 0 for others.
int PinOfKey(const KeyEvent& key);
// The pin 1..17 whose cells hold (column, row); 0 elsewhere.
int PinAtCell(int column, int row);

}  // namespace moltrane
