/*
 * Checks the text helpers that the online code reads answers and settings with. split cuts text at
 * a delimiter but not inside quotes or braces, the lenient readers turn text into int or float
 * with 0 on failure, and trim, toLower and operatorOf clean and classify short strings.
 * SettingValue is filled by parse, which records an operator as a display prefix and keeps either
 * a number or text, and its readers asInt, asFloat, asText, scaled and equalsText convert
 * whichever kind it holds.
 */
#include "online/setting_value.hpp"
#include "online/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using rz::SettingValue;

namespace {

struct SplitCase {
    const char* text;
    const char* delimiter;
    std::vector<std::string> pieces;
};

TEST(Split, FollowsQuotesBracesAndDelimiterRules)
{
    // Empty text gives no pieces and a final delimiter adds no empty piece, yet ":" alone gives
    // one empty piece; leading and inner empty pieces stay; a quote left open keeps the rest as
    // one piece, and brace depth stops at 0, so "x}:y" still splits.
    const SplitCase cases[] = {
        {"", ":", {}},
        {"a:b:", ":", {"a", "b"}},
        {"a::b", ":", {"a", "", "b"}},
        {":a", ":", {"", "a"}},
        {":", ":", {""}},
        {"a:\"b:c\":d", ":", {"a", "\"b:c\"", "d"}},
        {"{a:b}:c", ":", {"{a:b}", "c"}},
        {"a:\"b:c:d", ":", {"a", "\"b:c:d"}}, // unbalanced quote stops splitting
        {"x}:y", ":", {"x}", "y"}},           // a stray closing brace does not go below 0
        {"depth = 24\nstencil = 8\n", "\n", {"depth = 24", "stencil = 8"}},
        {"abc", ":", {"abc"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(rz::split(c.text, c.delimiter), c.pieces) << "text: " << c.text;
}

TEST(Split, HostileBodyIsLinear)
{
    // 200 000 delimiters: quadratic rescanning would take minutes.
    const std::string body(200000, ':');
    // Each of the 200 000 delimiters ends one empty piece and the final one adds none, hence
    // exactly 200 000.
    EXPECT_EQ(rz::split(body, ":").size(), 200000u);
}

TEST(LenientNumbers, IntegersReadLikeTheStandardConversion)
{
    // Leading whitespace and one sign are skipped and reading stops at the first non-digit; no
    // digits at all, or a value past the int32 range such as 2147483648, gives 0 rather than a
    // clamped value.
    const std::pair<const char*, int> cases[] = {
        {" 42 ", 42},
        {"-7", -7},
        {"+3", 3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"99999999999999999999", 0},
        {"\t 5\r\n", 5},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(rz::toIntLenient(text), value) << "text: " << text;
}

TEST(LenientNumbers, FloatsReadLikeTheStandardConversion)
{
    // Out of range (1e999) gives 0, but the words "inf" and "nan" read as infinity and NaN.
    EXPECT_FLOAT_EQ(rz::toFloatLenient(" 1.5 "), 1.5f);
    EXPECT_FLOAT_EQ(rz::toFloatLenient("2e3"), 2000.0f);
    EXPECT_FLOAT_EQ(rz::toFloatLenient("12abc"), 12.0f);
    EXPECT_EQ(rz::toFloatLenient("abc"), 0.0f);
    EXPECT_EQ(rz::toFloatLenient("1e999"), 0.0f);
    EXPECT_TRUE(std::isinf(rz::toFloatLenient("inf")));
    EXPECT_TRUE(std::isnan(rz::toFloatLenient("nan")));
}

TEST(TextUtilities, TrimLowerAndOperators)
{
    // trim removes all six C whitespace characters from both ends; toLower changes ASCII letters
    // only and leaves the byte 0xC4 alone.
    EXPECT_EQ(rz::trim(" \t\v\f\r\nab c \n"), "ab c");
    EXPECT_EQ(rz::toLower("AbC-Z\xC4"), "abc-z\xC4");
    EXPECT_EQ(rz::operatorOf("+1"), rz::Operator::Add);
    EXPECT_EQ(rz::operatorOf("-1"), rz::Operator::Subtract);
    EXPECT_EQ(rz::operatorOf("*1"), rz::Operator::Multiply);
    // Only a lowercase x counts as multiply; operatorOf looks at the first character, so uppercase
    // X and empty text give None.
    EXPECT_EQ(rz::operatorOf("x1"), rz::Operator::Multiply);
    EXPECT_EQ(rz::operatorOf("X1"), rz::Operator::None);
    EXPECT_EQ(rz::operatorOf("/1"), rz::Operator::Divide);
    EXPECT_EQ(rz::operatorOf(""), rz::Operator::None);
}

// Builds a SettingValue from text the way parse leaves a default-constructed one.
SettingValue parsed(const std::string& text)
{
    SettingValue value;
    value.parse(text);
    return value;
}

TEST(SettingValueParse, KindsNumbersAndPrefixes)
{
    struct Case {
        const char* text;
        int kind;
        float number;
        int prefix;
        const char* asText;
    };
    // A leading operator goes to displayPrefix and is dropped from the number; asText then shows
    // "x" and "/" again but not "-", so "-5" becomes 5 shown as "5". "12abc", ".0" and "" read as
    // numbers, "0." stays text, quotes are stripped, "TRUE" is read regardless of case, and large
    // numbers show six significant digits.
    const Case cases[] = {
        {"12", 3, 12.0f, 0, "12"},
        {"x1.5", 3, 1.5f, 4, "x1.5"},
        {"/ 2", 3, 2.0f, 5, "/ 2"},
        {"-5", 3, 5.0f, 3, "5"},
        {"-0", 3, 0.0f, 3, "0"},
        {"12abc", 3, 12.0f, 0, "12"},
        {"0", 3, 0.0f, 0, "0"},
        {".0", 3, 0.0f, 0, "0"},
        {"", 3, 0.0f, 0, "0"},
        {"0.", 4, 0.0f, 0, "0."},
        {"xyz", 4, 0.0f, 0, "xyz"},
        {"N/A", 4, 0.0f, 0, "N/A"},
        {"\"50.00%\"", 4, 0.0f, 0, "50.00%"},
        {"\"", 4, 0.0f, 0, ""},
        {"TRUE", 1, 0.0f, 0, "true"},
        {"1234567", 3, 1234567.0f, 0, "1.23457e+06"},
    };
    for (const Case& c : cases) {
        const SettingValue v = parsed(c.text);
        EXPECT_EQ(v.kind, c.kind) << c.text;
        EXPECT_FLOAT_EQ(v.number, c.number) << c.text;
        EXPECT_EQ(v.displayPrefix, c.prefix) << c.text;
        EXPECT_EQ(v.asText(), c.asText) << c.text;
    }
}

TEST(SettingValueParse, PrefixKeptWithoutOperator)
{
    SettingValue v;
    // "3" has no operator, so the prefix 4 left by "x2" stays and asText shows "x3".
    v.parse("x2");
    v.parse("3");
    EXPECT_EQ(v.displayPrefix, 4);
    EXPECT_EQ(v.asText(), "x3");
}

TEST(SettingValueReaders, ConvertEveryKind)
{
    // A default value reads as 0 and empty text, yet equalsText("") is false for it.
    SettingValue none;
    EXPECT_EQ(none.asInt(), 0);
    EXPECT_EQ(none.asText(), "");
    EXPECT_FALSE(none.equalsText(""));

    SettingValue number;
    // asInt cuts toward zero (-2.7 gives -2); scaled multiplies: -2.7 * 2 = -5.4.
    number.setFloat(-2.7f);
    EXPECT_EQ(number.asInt(), -2);
    EXPECT_FLOAT_EQ(number.scaled(2.0f), -5.4f);

    SettingValue text = parsed("abc");
    EXPECT_EQ(text.asInt(), 0);
    EXPECT_TRUE(text.equalsText("abc"));
    EXPECT_EQ(text.scaled(3.0f), 0.0f);

    SettingValue spaced;
    // Text set directly is read leniently by asInt, so " 42 " gives 42.
    spaced.kind = SettingValue::Text;
    spaced.text = " 42 ";
    EXPECT_EQ(spaced.asInt(), 42);

    SettingValue point1;
    point1.setFloat(0.1f);
    EXPECT_EQ(point1.asText(), "0.1");

    SettingValue fresh;
    EXPECT_EQ(fresh.scaled(5.0f), 0.0f);
    EXPECT_EQ(fresh.kind, SettingValue::ParsedNumber);

    SettingValue yes = parsed("true");
    EXPECT_EQ(yes.asInt(), 1);
    EXPECT_EQ(yes.asFloat(), 1.0f);
}

TEST(SettingValueReaders, IntegerConversionIsDefinedForAnyFloat)
{
    // asInt maps NaN to 0 and clamps infinities and values past the int range to the int32 limits
    // instead of converting them out of range.
    const std::pair<float, int> cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 2147483647},
        {-std::numeric_limits<float>::infinity(), -2147483647 - 1},
        {1e20f, 2147483647},
        {-1e20f, -2147483647 - 1},
    };
    for (const auto& [number, expected] : cases) {
        SettingValue v;
        v.setFloat(number);
        EXPECT_EQ(v.asInt(), expected) << number;
    }
}

} // namespace
