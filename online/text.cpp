/*
 * Text helpers used by the parsers: a splitter that ignores delimiters inside quotes and braces,
 * ASCII-only trimming and lowercasing, lenient number parsing that yields 0 on failure, and
 * saturating float-to-int conversion.
 */
#include "online/text.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rz {

namespace {
bool isClassicSpace(char c)
{
    // The six C-locale white-space characters, tested directly so that the result does not depend
    // on the locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}

std::vector<std::string> split(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> pieces;
    // Empty text gives no pieces at all, not one empty piece; the login's line count relies on
    // this.
    if (text.empty())
        return pieces;
    bool quoted = false;
    int depth = 0;
    std::size_t pieceStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == '{')
            ++depth;
        else if (c == '}' && depth > 0)
            --depth;
        // Quote and brace state is updated before the test, so a delimiter right after a closing
        // quote or brace still splits.
        if (quoted || depth != 0 || delimiter.empty())
            continue;
        // compare with a length past the end compares fewer characters and does not match, so a
        // partial delimiter at the end is safe.
        if (text.compare(i, delimiter.size(), delimiter) == 0) {
            pieces.push_back(text.substr(pieceStart, i - pieceStart));
            // Skips the rest of a multi-character delimiter, so "a::b" split at "::" gives "a" and
            // "b".
            i += delimiter.size() - 1;
            pieceStart = i + 1;
            // A delimiter at the very end returns here: "a,b," gives "a" and "b", while "a,,b"
            // keeps its empty middle piece.
            if (pieceStart >= text.size())
                return pieces;
        }
    }
    // Without any delimiter in the text the whole text is the single piece.
    pieces.push_back(text.substr(pieceStart));
    return pieces;
}

std::string trim(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isClassicSpace(text[first]))
        ++first;
    while (last > first && isClassicSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string toLower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::int32_t toIntLenient(const std::string& text)
{
    const std::string trimmed = trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) {
        negative = trimmed[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    bool anyDigit = false;
    for (; i < trimmed.size() && trimmed[i] >= '0' && trimmed[i] <= '9'; ++i) {
        anyDigit = true;
        value = value * 10 + (trimmed[i] - '0');
        // The bound is one above INT32_MAX so that "-2147483648" still fits; larger values stop at
        // once, so the 64-bit sum cannot overflow.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            return 0;
    }
    if (!anyDigit)
        return 0;
    if (negative)
        value = -value;
    // "2147483648" without a sign passed the loop bound but is rejected here.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

float toFloatLenient(const std::string& text)
{
    const std::string trimmed = trim(text);
    if (trimmed.empty())
        return 0.0f;
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(trimmed.c_str(), &end);
    // ERANGE covers overflow and also underflow, so "1e-50" gives 0 as well.
    if (end == trimmed.c_str() || errno == ERANGE)
        return 0.0f;
    return value;
}

Operator operatorOf(const std::string& text)
{
    if (text.empty())
        return Operator::None;
    switch (text[0]) {
    case '+': return Operator::Add;
    case '-': return Operator::Subtract;
    case '*':
    // A leading 'x' counts as multiply, so "x2" and "*2" give the same operator.
    case 'x': return Operator::Multiply;
    case '/': return Operator::Divide;
    default: return Operator::None;
    }
}

std::int32_t saturatingInt(double value)
{
    // NaN compares false with both bounds below, so it must be caught first.
    if (std::isnan(value))
        return 0;
    // The bounds are tested before the cast because casting an out-of-range double to int is
    // undefined.
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace rz
