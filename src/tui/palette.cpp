/*
 * Turns a role into an attribute byte by looking it up in a constant table with a colour and a
 * monochrome value in each row. The role's number is the row index, so the table and the Role enum
 * must keep the same order. The palette object itself holds nothing but the kind in force.
 */
#include "tui/palette.h"

#include <array>

namespace moltrane {

namespace {

using namespace colour;

// Both bytes hold the foreground in the low four bits and the background in the high four: white
// (15) on blue (1) is 0x1F. The mono values use only black and light grey backgrounds, which
// ScreenPainter can show as normal and reverse video on a terminal without colours. A role added
// to the enum needs its row at the same place in the table; with a row too few the code still
// compiles, and the last role reads as zero, black on black.
struct Pair {
  std::uint8_t colour;
  std::uint8_t mono;
};

// Indexed by Role.
constexpr std::array<Pair, static_cast<std::size_t>(Role::kCount)> kTable{{
    {Attribute(kBlue, kLightGrey), Attribute(kLightGrey, kBlack)},        // Desktop
    {Attribute(kBlack, kLightGrey), Attribute(kBlack, kLightGrey)},       // MenuBar
    {Attribute(kRed, kLightGrey), Attribute(kWhite, kLightGrey)},         // MenuBarLetter
    {Attribute(kBlack, kGreen), Attribute(kLightGrey, kBlack)},           // MenuSelected
    {Attribute(kRed, kGreen), Attribute(kWhite, kBlack)},                 // MenuSelectedLetter
    {Attribute(kBlack, kLightGrey), Attribute(kBlack, kLightGrey)},       // MenuEntry
    {Attribute(kRed, kLightGrey), Attribute(kWhite, kLightGrey)},         // MenuEntryLetter
    {Attribute(kDarkGrey, kLightGrey), Attribute(kDarkGrey, kLightGrey)}, // MenuGreyed
    {Attribute(kBlack, kLightGrey), Attribute(kBlack, kLightGrey)},       // MenuFrame
    {Attribute(kBlack, kLightGrey), Attribute(kBlack, kLightGrey)},       // KeyLine
    {Attribute(kRed, kLightGrey), Attribute(kWhite, kLightGrey)},         // KeyLineKey
    {Attribute(kBlack, kLightGrey), Attribute(kBlack, kLightGrey)},       // KeyLineHelp
    {Attribute(kWhite, kBlue), Attribute(kWhite, kBlack)},                // BoxFrame
    {Attribute(kWhite, kBlue), Attribute(kLightGrey, kBlack)},            // BoxText
    {Attribute(kYellow, kBlue), Attribute(kWhite, kBlack)},               // BoxHighlight
    {Attribute(kBlack, kCyan), Attribute(kBlack, kLightGrey)},            // Button
    {Attribute(kRed, kCyan), Attribute(kWhite, kLightGrey)},              // ButtonLetter
    {Attribute(kWhite, kGreen), Attribute(kWhite, kBlack)},               // ButtonFocused
    {Attribute(kYellow, kGreen), Attribute(kWhite, kBlack)},              // ButtonFocusedLetter
    {Attribute(kDarkGrey, kCyan), Attribute(kDarkGrey, kBlack)},          // ButtonDisabled
    {Attribute(kWhite, kBlue), Attribute(kLightGrey, kBlack)},            // FieldLabel
    {Attribute(kBlack, kCyan), Attribute(kBlack, kLightGrey)},            // Field
    {Attribute(kWhite, kBlack), Attribute(kWhite, kBlack)},               // FieldFocused
    {Attribute(kDarkGrey, kBlue), Attribute(kDarkGrey, kBlack)},          // FieldDisabled
    {Attribute(kBlack, kCyan), Attribute(kLightGrey, kBlack)},            // ListText
    {Attribute(kWhite, kBlue), Attribute(kBlack, kLightGrey)},            // ListSelected
    {Attribute(kWhite, kBlue), Attribute(kWhite, kBlack)},                // WindowFrame
    {Attribute(kYellow, kBlue), Attribute(kLightGrey, kBlack)},           // WindowText
    {Attribute(kBlue, kLightGrey), Attribute(kBlack, kLightGrey)},        // WindowSelected
    {Attribute(kBlack, kCyan), Attribute(kBlack, kLightGrey)},            // WindowStatus
    {Attribute(kWhite, kBlue), Attribute(kWhite, kBlack)},                // Notice
    {Attribute(kLightGrey, kBlue), Attribute(kLightGrey, kBlack)},        // MessageLine
    {Attribute(kYellow, kRed), Attribute(kBlack, kLightGrey)},            // MessageText
}};

}  // namespace

std::uint8_t Palette::operator[](Role role) const {
  // The role must be a real one: kCount would index one past the end of the table.
  const Pair& pair = kTable[static_cast<std::size_t>(role)];
  // The kind is read at each lookup, so a call of Use affects the next lookup, while cells already
  // drawn keep their attribute until they are drawn again.
  return kind_ == PaletteKind::Colour ? pair.colour : pair.mono;
}

}  // namespace moltrane
