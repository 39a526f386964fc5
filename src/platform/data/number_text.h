#pragma once
/// \file
/// Float values as text and back, the same on every standard library the game is built with (some
/// lack std::to_chars and std::from_chars for floats).
///
/// AppendFloat writes the shortest decimal text that reads back as exactly the same float, in
/// whichever of fixed ("100", "0.25") or scientific ("1e-07") notation is shorter, fixed on a tie:
/// the text std::to_chars(float) writes. Infinities and NaN are "inf", "-inf", "nan", "-nan".
///
/// ParseFloat reads a whole text as a float the way std::from_chars does: an optional '-', decimal
/// digits with an optional fraction and exponent, or inf/infinity/nan. Anything else — a leading
/// '+' or space, a hexadecimal number, trailing characters, a value beyond the float range — is
/// refused and leaves `out` unchanged.
///
/// ParseDecimal reads a whole text as a decimal integer: an optional '-' and decimal digits only
/// (no '+', space, hexadecimal or octal prefix: "010" is ten). A value beyond int64_t is refused.
#include <cstdint>
#include <string>
#include <string_view>

namespace hop {

/// Appends the shortest text that reads back as `v`.
void AppendFloat(std::string& out, float v);
/// True with `out` set when the whole text is a float; false, `out` unchanged, otherwise.
bool ParseFloat(std::string_view text, float& out);
/// True with `out` set when the whole text is a decimal int64_t; false, `out` unchanged, otherwise.
bool ParseDecimal(std::string_view text, int64_t& out);

}  // namespace hop
