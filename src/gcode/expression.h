#pragma once
// The expression evaluator: a small recursive-descent evaluator over doubles for the text of a
// bracketed expression, variable references already replaced by their texts. Angles in degrees.
#include <string>
#include <string_view>

namespace moltrane {

// Function names, looked up by the position of a name's first occurrence in this text.
inline constexpr std::string_view kFunctionNames =
    "INTABSCOSARCCOSSINARCSINTANARCTANCOTANEEXPLNLOG10LOG2PISQRSQRT";

// The value of `text`. `error_position` is 0 when it evaluated without error, else the 1-based
// character position of the last error met (then the value is not to be used). Never returns a
// NaN or an infinity without an error position.
double EvaluateExpression(std::string_view text, int& error_position);

// Fixed notation with 15 decimals and no leading blanks: 2 -> "2.000000000000000".
std::string FormatExpressionValue(double value);

}  // namespace moltrane
