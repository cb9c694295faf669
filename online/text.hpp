#pragma once
// Text utilities shared by every parser: quote- and brace-aware splitting, trimming, lenient numbers.
#include <cstdint>
#include <string>
#include <vector>

namespace rz {

enum class Operator { None, Add, Subtract, Multiply, Divide };

// Splits at `delimiter` outside double quotes and braces; quotes and braces stay in the pieces.
// A final delimiter makes no trailing empty piece; an unbalanced quote stops all further splitting.
// Runs in time linear in the text.
std::vector<std::string> split(const std::string& text, const std::string& delimiter);

std::string trim(const std::string& text);
std::string toLower(const std::string& text);

// Base-10 integer after trimming; no digits or out of the 32-bit range gives 0.
std::int32_t toIntLenient(const std::string& text);
// Float after trimming (decimal, exponent, inf, nan); nothing readable or out of range gives 0.
float toFloatLenient(const std::string& text);

Operator operatorOf(const std::string& text);

// Float to int32 without undefined behaviour: NaN gives 0, out-of-range values saturate.
std::int32_t saturatingInt(double value);

} // namespace rz
