#pragma once
// A loosely typed value: none, boolean, number or text, with a display prefix for numbers.
#include <cstdint>
#include <string>

namespace rz {

struct SettingValue {
    enum Kind : std::int32_t { None = 0, Boolean = 1, Number = 2, ParsedNumber = 3, Text = 4 };
    enum Prefix : std::int32_t { Times = 4, Per = 5 }; // shown as "x" and "/ "

    std::int32_t kind = None;
    std::int32_t displayPrefix = 0;
    bool boolean = false;
    float number = 0.0f;
    std::string text;

    void parse(const std::string& input);
    void setFloat(float value);
    // Kind 2: a number written directly by its producer (window size, statistics counters).
    void setNumber(float value);

    std::int32_t asInt() const;
    float asFloat() const;
    std::string asText() const;
    bool equalsText(const std::string& expected) const;
    // Kind 0 turns into the number 0 (kind 3).
    float scaled(float factor);

    bool isNumber() const { return kind == Number || kind == ParsedNumber; }
};

} // namespace rz
