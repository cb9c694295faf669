/*
 * Parses a setting's text into a boolean, a number or plain text, and converts any kind back to
 * int, float or text. parse first strips a leading operator sign, then tries booleans, then
 * numbers, and falls back to text. The kind field decides what each accessor reads, and the
 * display prefix set by parse is written before the number by asText.
 */
#include "online/setting_value.hpp"

#include "online/text.hpp"

#include <sstream>

namespace rz {

namespace {
// "0", "000", "0.0", ".0": zeros with at most one point that is not last.
bool isZeroSpelling(const std::string& s)
{
    bool sawPoint = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '0')
            continue;
        // A point must be followed by something, so "0." is not a zero spelling and parses as
        // text.
        if (s[i] == '.' && !sawPoint && i + 1 < s.size()) {
            sawPoint = true;
            continue;
        }
        return false;
    }
    return true;
}
}

void SettingValue::parse(const std::string& input)
{
    const Operator op = operatorOf(input);
    // A leading operator character is dropped before reading: "x2" reads as the number 2 with the
    // Multiply prefix.
    const std::string s = op == Operator::None ? input : input.substr(1);

    const std::string lower = toLower(s);
    if (lower == "true" || lower == "false") {
        kind = Boolean;
        boolean = lower == "true";
        // The boolean keeps the full input, operator included, as its text.
        text = input;
        return;
    }

    const float f = toFloatLenient(s);
    // toFloatLenient returns 0 both for zero and for unreadable text, so a zero result counts as a
    // number only for an empty string or a zero spelling; "abc" falls through to text.
    if (f != 0.0f || s.empty() || isZeroSpelling(s)) { // NaN != 0 counts as a number too
        kind = ParsedNumber;
        number = f;
        if (op != Operator::None)
            displayPrefix = static_cast<std::int32_t>(op) + 1;
        return;
    }

    kind = Text;
    text = input;
    // Surrounding quotes are removed only when both ends are quotes; a lone '"' has equal front
    // and back and becomes empty.
    if (!text.empty() && text.front() == '"' && text.back() == '"')
        text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
}

void SettingValue::setFloat(float value)
{
    number = value;
    kind = ParsedNumber;
}

void SettingValue::setNumber(float value)
{
    number = value;
    kind = Number;
}

std::int32_t SettingValue::asInt() const
{
    switch (kind) {
    case Boolean: return boolean ? 1 : 0;
    case Number:
    // Saturates instead of overflowing: 3e9 gives INT32_MAX and NaN gives 0.
    case ParsedNumber: return saturatingInt(number);
    case Text: return toIntLenient(text);
    default: return 0;
    }
}

float SettingValue::asFloat() const
{
    switch (kind) {
    case Boolean: return boolean ? 1.0f : 0.0f;
    case Number:
    case ParsedNumber: return number;
    case Text: return toFloatLenient(text);
    default: return 0.0f;
    }
}

std::string SettingValue::asText() const
{
    switch (kind) {
    case Boolean: return boolean ? "true" : "false";
    case Number:
    case ParsedNumber: {
        std::ostringstream out;
        // A number made with "/2" is shown as "/ 2", one made with "x2" as "x2".
        if (displayPrefix == Times)
            out << "x";
        else if (displayPrefix == Per)
            out << "/ ";
        out << number;
        return out.str();
    }
    case Text: return text;
    default: return std::string();
    }
}

bool SettingValue::equalsText(const std::string& expected) const
{
    return kind == Text && text == expected;
}

float SettingValue::scaled(float factor)
{
    if (kind == Number || kind == ParsedNumber)
        return number * factor;
    // Only kind None is changed; booleans and text return 0 and keep their kind.
    if (kind == None) {
        kind = ParsedNumber;
        number = 0.0f;
    }
    return 0.0f;
}

} // namespace rz
